#include "features/focus/application/focus_progress.h"
#include "features/focus/application/stuck_step.h"

#include <QTest>

using namespace tandrel;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// An empty child list becomes nullopt, not an empty list, so leaves compare equal to the flattened
// results in replaceStepFlattensAndSplices.
Subtask step(std::optional<qint64> id, const QString& content, bool done = false, QList<Subtask> children = {})
{
    return Subtask({.id = id, .content = content, .isComplete = done,
        .subtasks = children.isEmpty() ? std::nullopt : std::optional<QList<Subtask>>(children)});
}

// A missing id prints as "-"; an empty list gives an empty string.
QString ids(const QList<Subtask>& steps)
{
    QStringList out;
    for (const Subtask& s : steps)
        out.append(s.id() ? QString::number(*s.id()) : u"-"_s);
    return out.join(u',');
}

Todo withSteps(QList<Subtask> steps)
{
    return Todo({.name = u"task"_s, .id = 1, .subtasks = std::move(steps)});
}

} // namespace

class TestFocusProgress : public QObject {
    Q_OBJECT

private slots:
    void walkingTheTree()
    {
        // A (B done, C), blank leaf, blank parent (E), D
        const QList<Subtask> tree{
            step(1, u"A"_s, true, {step(2, u"B"_s, true), step(3, u"C"_s)}),
            step(9, u"  "_s),
            step(5, u""_s, false, {step(6, u"E"_s)}),
            step(4, u"D"_s),
        };
        // Flattening is parent before children. The whitespace-only leaf 9 is dropped, while the
        // blank parent 5 stays because it has a child.
        QCOMPARE(ids(flattenSubtasks(tree)), u"1,2,3,5,6,4"_s);
        // Done steps 1 and 2 are removed; everything else keeps the flattened order.
        QCOMPARE(ids(unfinishedSubtasks(tree)), u"3,5,6,4"_s);
        QCOMPARE(findFirstUnfinished(tree)->id(), 3); // open child of a done parent
        QCOMPARE(ids(flattenSubtasks(std::nullopt)), QString());
        QVERIFY(!findFirstUnfinished(std::nullopt));
        QVERIFY(!findFirstUnfinished(QList<Subtask>{step(1, u"A"_s, true, {step(2, u"B"_s, true)})}));
        // An open parent comes before its children.
        QCOMPARE(findFirstUnfinished(QList<Subtask>{step(1, u"A"_s, false, {step(2, u"B"_s)})})->id(), 1);
    }

    // The expected values give the first step half the weight and split the rest evenly: with four
    // steps, the first alone is 0.5 and the last alone is 1/6. The nested row flattens to a, b and
    // c (the blank leaf dropped), with a and b done: 0.5 + 0.25 = 0.75.
    void focusProgress_data()
    {
        QTest::addColumn<QList<Subtask>>("steps");
        QTest::addColumn<double>("expected");
        QTest::newRow("no steps") << QList<Subtask>() << 0.0;
        QTest::newRow("one open") << QList<Subtask>{step(1, u"a"_s)} << 0.0;
        QTest::newRow("one done") << QList<Subtask>{step(1, u"a"_s, true)} << 1.0;
        const auto four = [](bool a, bool b, bool c, bool d) {
            return QList<Subtask>{step(1, u"a"_s, a), step(2, u"b"_s, b), step(3, u"c"_s, c), step(4, u"d"_s, d)};
        };
        QTest::newRow("first of four") << four(true, false, false, false) << 0.5;
        QTest::newRow("last of four") << four(false, false, false, true) << 1.0 / 6.0;
        QTest::newRow("all four") << four(true, true, true, true) << 1.0;
        QTest::newRow("nested steps count after flattening")
            << QList<Subtask>{step(1, u"a"_s, true, {step(2, u"b"_s, true)}), step(3, u"c"_s), step(9, u" "_s)}
            << 0.75;
    }

    void focusProgress()
    {
        QFETCH(QList<Subtask>, steps);
        QFETCH(double, expected);
        // A tolerance is used because 1/6 has no exact double value.
        QVERIFY(qAbs(tandrel::focusProgress(withSteps(steps)) - expected) < 1e-12);
    }

    // Seconds are truncated and minutes are not capped (100:00); negative durations show 00:00.
    void formatFocusElapsed_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << u"00:00"_s;
        QTest::newRow("65 s") << qint64(65'000) << u"01:05"_s;
        QTest::newRow("partial second is dropped") << qint64(59'999) << u"00:59"_s;
        QTest::newRow("100 min") << qint64(6'000'000) << u"100:00"_s;
        QTest::newRow("negative shows zero") << qint64(-5'000) << u"00:00"_s;
    }

    void formatFocusElapsed()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        QCOMPARE(tandrel::formatFocusElapsed(std::chrono::milliseconds(ms)), expected);
    }

    // Only the first emoji is taken and removed, and the ends are trimmed; inner spaces stay (写
    // 提纲). A skin-tone modifier stays with its base. Without an emoji, the face falls back to 👾.
    void monsterOfAStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("name");
        QTest::newRow("leading emoji and blank") << u"📝 写提纲"_s << u"📝"_s << u"写提纲"_s;
        QTest::newRow("emoji in the middle") << u"写 📝 提纲"_s << u"📝"_s << u"写  提纲"_s;
        QTest::newRow("only the first is removed") << u"🔥🔥 冲"_s << u"🔥"_s << u"🔥 冲"_s;
        QTest::newRow("no emoji") << u" 写提纲 "_s << u"👾"_s << u"写提纲"_s;
        QTest::newRow("skin tone stays whole") << u"👋🏻 打招呼"_s << u"👋🏻"_s << u"打招呼"_s;
    }

    void monsterOfAStep()
    {
        QFETCH(QString, text);
        QFETCH(QString, emoji);
        QFETCH(QString, name);
        QCOMPARE(extractEmoji(text), emoji);
        QCOMPARE(removeFirstEmoji(text), name);
    }

    // The result is flat. The new steps take the old step's place with no ids and as not done,
    // although B1 was passed as done. An unknown id (99) changes nothing but still flattens the
    // tree.
    void replaceStepFlattensAndSplices()
    {
        const QList<Subtask> tree{
            step(1, u"A"_s, true, {step(2, u"B"_s)}),
            step(3, u"C"_s),
        };
        const QList<Subtask> result = replaceStep(tree, 2, {step(50, u"B1"_s, true), step(51, u"B2"_s)});
        const QList<Subtask> expected{step(1, u"A"_s, true), step(std::nullopt, u"B1"_s),
            step(std::nullopt, u"B2"_s), step(3, u"C"_s)};
        QCOMPARE(result, expected);
        QVERIFY(!result.front().subtasks()); // the tree is flat now
        QCOMPARE(replaceStep(tree, 99, {}), (QList<Subtask>{step(1, u"A"_s, true), step(2, u"B"_s), step(3, u"C"_s)}));
    }

    // The request takes the step's text as its name, a fixed sentence naming the parent task as
    // content, and the task's level; id, color, daily flag and subtasks are not carried over. A
    // default task and step give an empty name and an empty name inside the sentence.
    void stepAsTodoAsksForSmallerSteps()
    {
        const Todo task({.name = u"写论文"_s, .id = 5, .level = 4, .color = u"123"_s, .isDaily = true});
        const Todo request = stepAsTodo(task, step(3, u"查资料"_s));
        QCOMPARE(request.name(), u"查资料"_s);
        QCOMPARE(request.content(), u"这是任务「写论文」里的一步，我卡在这一步做不下去了，请拆得更小、更具体。"_s);
        QCOMPARE(request.level(), 4);
        QVERIFY(!request.id() && !request.color() && !request.isDaily() && !request.subtasks());
        const Todo unnamed = stepAsTodo(Todo(), Subtask());
        QCOMPARE(unnamed.name(), QString());
        QCOMPARE(unnamed.content(), u"这是任务「」里的一步，我卡在这一步做不下去了，请拆得更小、更具体。"_s);
    }
};

QTEST_GUILESS_MAIN(TestFocusProgress)
#include "tst_focus_progress.moc"
