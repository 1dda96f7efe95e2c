#include "features/todos/application/group_todos.h"
#include "features/todos/application/subtask_tree.h"

#include <QTest>
#include <QTimeZone>

using namespace tandrel;
using namespace Qt::StringLiterals;

namespace {

Subtask step(std::optional<qint64> id, const QString& content, bool done = false)
{
    return Subtask({.id = id, .content = content, .isComplete = done});
}

QStringList contents(const QList<Subtask>& steps)
{
    // Steps without content read as empty strings, so they still hold a place in the comparison.
    QStringList out;
    for (const Subtask& s : steps)
        out.append(s.content().value_or(QString()));
    return out;
}

Todo completedAt(qint64 id, const QDateTime& when)
{
    // Only name, id and completion time are set.
    return Todo({.name = QStringLiteral("t%1").arg(id), .id = id, .completeTime = when});
}

} // namespace

class TestSubtaskTree : public QObject {
    Q_OBJECT

private slots:
    void reorderSubtasks_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first to last") << 0 << 3 << QStringList{u"b"_s, u"c"_s, u"d"_s, u"a"_s};
        QTest::newRow("last to first") << 3 << 0 << QStringList{u"d"_s, u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("down by one") << 1 << 2 << QStringList{u"a"_s, u"c"_s, u"b"_s, u"d"_s};
        QTest::newRow("same place") << 2 << 2 << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
        // Target 9 is past the last index 3 and behaves like 3.
        QTest::newRow("target past the end clamps") << 0 << 9 << QStringList{u"b"_s, u"c"_s, u"d"_s, u"a"_s};
        QTest::newRow("source out of range is a no-op") << 7 << 0 << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    }

    void reorderSubtasks()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        // Four steps a to d, so the valid indexes are 0 to 3.
        const QList<Subtask> steps{step(1, u"a"_s), step(2, u"b"_s), step(3, u"c"_s), step(4, u"d"_s)};
        QCOMPARE(contents(tandrel::reorderSubtasks(steps, from, to)), expected);
        // reorderSubtasks returns a new list; the input keeps its order.
        QCOMPARE(contents(steps), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    }

    void subtasksFromTextReusesMatchingSteps()
    {
        const Subtask withChild({.id = 7, .content = u"  写提纲 "_s, .isComplete = true,
            .subtasks = QList<Subtask>{step(70, u"child"_s)}});
        const QList<Subtask> existing{withChild, step(8, u"查资料"_s), step(9, u"查资料"_s, true)};
        // Lines are trimmed and blank ones dropped, and each line takes the first unused existing
        // step whose trimmed content matches. Of the three identical lines, the first takes step
        // 8, the second step 9 and the third a new step.
        const QList<Subtask> result
            = subtasksFromText(u"\n  写提纲  \r\n查资料\n新的一步\n\n查资料\n查资料\n"_s, existing);
        const QList<Subtask> expected{
            step(7, u"写提纲"_s, true), // kept id and completion, children dropped
            step(8, u"查资料"_s),
            step(std::nullopt, u"新的一步"_s),
            step(9, u"查资料"_s, true), // the duplicate line takes the next match
            step(std::nullopt, u"查资料"_s), // no step left to reuse
        };
        QCOMPARE(result, expected);
        QVERIFY(!result.front().subtasks() || result.front().subtasks()->isEmpty());
        // Whitespace-only text with no existing steps gives an empty list.
        QCOMPARE(subtasksFromText(u" \n\t"_s, std::nullopt), QList<Subtask>());
    }

    void groupTodosByDateUsesTheLocalDay()
    {
        // The tests run in Asia/Shanghai (UTC+8): 15:30 UTC is 23:30 local, 16:30 UTC is 00:30 the next day.
        const QDateTime lateUtc(QDate(2026, 3, 9), QTime(15, 30), Qt::UTC);
        const QDateTime afterMidnightUtc(QDate(2026, 3, 9), QTime(16, 30), Qt::UTC);
        const QDateTime morningLocal(QDate(2026, 3, 9), QTime(8, 0));
        const Todo open({.name = u"open"_s, .id = 4});
        const QList<TodoDayGroup> groups = groupTodosByDate({completedAt(1, lateUtc), open,
            completedAt(2, afterMidnightUtc), completedAt(3, morningLocal)});

        QCOMPARE(groups.size(), 2);
        // The newest day comes first, and each group's day is local midnight.
        QCOMPARE(groups[0].day, QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        QCOMPARE(groups[0].todos.size(), 1);
        QCOMPARE(groups[0].todos[0].id(), 2);
        QCOMPARE(groups[1].day, QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
        QCOMPARE(groups[1].todos.size(), 2);
        QCOMPARE(groups[1].todos[0].id(), 1); // input order within a day
        QCOMPARE(groups[1].todos[1].id(), 3);
        QCOMPARE(groups[1].todos[0].completeTime()->timeSpec(), Qt::LocalTime);
        QCOMPARE(groups[1].todos[0].completeTime()->time(), QTime(23, 30));
    }
};

QTEST_GUILESS_MAIN(TestSubtaskTree)
#include "tst_subtask_tree.moc"
