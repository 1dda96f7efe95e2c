// Loads the focus screen against sample tasks and checks what it draws in each of its states. With
// TANDREL_SCREENSHOT_DIR set it also writes a picture of each state there; with TANDREL_FRAME_TIMES set it
// prints the render times of the frames of one strike.
#include "app/theme/app_theme.h"
#include "core/core_providers.h"
#include "core/services/tts_service.h"
#include "features/focus/presentation/focus_controller.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_images.h"
#include "shared/widgets/neo_motion.h"

#include "logic_harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_FocusPlugin)

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

// Task 1 with `steps` flat steps numbered 11 onward, the first `done` of them complete. For
// example, task(3, 1) leaves step 12, "📄 打开文档", as the current step, which is why the tests expect
// the monster name 打开文档. `completed` adds a completeTime, which gives the claimed victory.
QJsonObject task(int steps, int done, bool completed = false)
{
    // Step texts repeat every four steps, so task(13, 0) reuses them.
    static const QStringList words {u"🧹 清理桌面"_s, u"📄 打开文档"_s, u"写下标题"_s, u"✍️ 写第一段"_s};
    QJsonArray list;
    for (int i = 0; i < steps; ++i)
        list.append(QJsonObject {{u"id"_s, 11 + i}, {u"content"_s, words.at(i % words.size())},
            {u"isComplete"_s, i < done}, {u"subtasks"_s, QJsonArray()}});
    QJsonObject extra {{u"subtasks"_s, list}};
    if (completed)
        extra.insert(u"completeTime"_s, u"2026-03-08T16:10:00Z"_s);
    return v2Task(1, u"写周报"_s, extra);
}

// Visible text items showing exactly `text`.
bool shows(QQuickItem* item, const QString& text)
{
    // Depth-first over the children only; a hidden or fully transparent item is skipped together
    // with everything under it.
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        if (child->property("text").toString() == text || shows(child, text))
            return true;
    }
    return false;
}

// Speech that says nothing: the platform's engine takes seconds to connect.
class SilentTts : public TtsEngine {
public:
    // Each call finishes at once, so the page never waits on speech.
    QCoro::Task<> ensureInitialized() override { co_return; }
    QCoro::Task<> speak(QString) override { co_return; }
    QCoro::Task<> stop() override { co_return; }
};

// The first visible item under `item` whose `name` property reads `value`.
QQuickItem* findBy(QQuickItem* item, const char* name, const QString& value)
{
    // Depth-first, parent before children; hidden items and their subtrees are skipped, and the
    // starting item itself is not checked.
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->property(name).toString() == value)
            return child;
        if (QQuickItem* found = findBy(child, name, value))
            return found;
    }
    return nullptr;
}

// The first item under `item` of the QML type `type`.
QQuickItem* findType(QQuickItem* item, const QString& type)
{
    // Unlike findBy, hidden items are searched too. QML-defined types have class names made of the
    // type name, an underscore and a suffix; requiring the underscore keeps ConfettiLayer from
    // matching a longer name that starts the same way.
    for (QQuickItem* child : item->childItems()) {
        if (QString::fromLatin1(child->metaObject()->className()).startsWith(type + u'_'))
            return child;
        if (QQuickItem* found = findType(child, type))
            return found;
    }
    return nullptr;
}

// The focus page in a window of its own, over the logic harness; `stacked`: as the first page of a StackView,
// the way the application shows it.
struct Page {
    explicit Page(const QJsonObject& json, bool stacked = false)
    {
        AppConfig config = AppConfig::fromBuild();
        config.serviceUrl = h.service.url().toString();
        // The clock reads h.now and speech is silent, so timing and TTS come only from the test.
        h.container = std::make_unique<state::Container>(std::vector<state::Override> {
            sharedPreferencesProvider.overrideWithValue(h.preferences),
            clockProvider.overrideWithValue([this] { return h.now; }),
            appConfigProvider.overrideWithValue(config),
            ttsEngineProvider.overrideWithValue(std::make_shared<SilentTts>()),
        });
        // The task is in the store before any QML is created, so the page finds it when it loads.
        h.notifier(todosProvider)->replaceAll({Todo::fromJson(json)});
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        // Set before any component is created, so the page can find the container when it is
        // built.
        view.engine()->setProperty("tandrelContainer", QVariant::fromValue<QObject*>(h.container.get()));
        NeoImageProvider::installOn(view.engine());
        // Applies only to the view's own root. The stacked form has none, so open() sizes the
        // StackView by hand.
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setColor(QColor(0xF6, 0xF1, 0xE7));
        view.resize(420, 860);
        if (stacked) {
            QQmlComponent component(view.engine());
            // The StackView is built from inline QML so the focus page sits as its first page and
            // the task page can be pushed over it.
            component.setData("import QtQuick.Controls\nimport Tandrel.Focus\n"
                              "StackView { initialItem: FocusPage { todoId: 1 } }",
                QUrl());
            // The unique_ptr owns the created item. On failure it stays null, the errors are
            // logged, and open() reports false.
            stack.reset(qobject_cast<QQuickItem*>(component.create()));
            if (stack == nullptr)
                qWarning() << component.errors();
            return;
        }
        view.setInitialProperties({{u"todoId"_s, 1}});
        view.setSource(QUrl(u"qrc:/qt/qml/Tandrel/Focus/FocusPage.qml"_s));
    }

    // Returns false if loading failed, the window never got exposed, or the page has no
    // FocusController child. The StackView is sized once here and does not follow later resizes.
    bool open()
    {
        QQuickItem* root = stack ? stack.get() : view.rootObject();
        if (root == nullptr)
            return false;
        if (stack) {
            stack->setParentItem(view.contentItem());
            stack->setSize(view.size());
        }
        view.show();
        controller = root->findChild<FocusController*>();
        return QTest::qWaitForWindowExposed(&view) && controller != nullptr;
    }

    void shoot(const QString& name)
    {
        // Does nothing unless the folder variable is set; the file is the given name plus .png.
        const QString folder = qEnvironmentVariable("TANDREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            view.grabWindow().save(QDir(folder).filePath(name + u".png"_s));
    }

    // Members are destroyed in reverse order: the StackView goes before the view, and h, holding
    // the container the engine points at, goes last.
    LogicHarness h;
    QQuickView view;
    std::unique_ptr<QQuickItem> stack;
    FocusController* controller = nullptr;
};

} // namespace

class TestFocusPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { buildAppTheme(QString()); }
    // Reduced motion is a shared singleton; resetting it keeps strikeAwardBurstsConfetti's setting
    // from leaking into later tests.
    void cleanup() { NeoMotion::instance()->setReduced(false); }

    // Each row gives the task, whether to start the timer, and texts that must all be visible. The
    // missing row's empty task is handled specially in drawsEachState.
    void drawsEachState_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("showTimer");
        QTest::addColumn<QStringList>("texts");

        QTest::newRow("three-steps") << task(3, 1) << false
                                     << QStringList {u"第 2 / 3 步"_s, u"打开文档"_s, u"完成这一步"_s, u"卡住了"_s,
                                            u"跳过剩余步骤并完成任务"_s};
        QTest::newRow("three-steps-timer") << task(3, 1) << true << QStringList {u"00:00"_s, u"总计 00:00"_s};
        QTest::newRow("thirteen-steps") << task(13, 0) << false << QStringList {u"第 1 / 13 步"_s, u"0/13"_s};
        QTest::newRow("victory") << task(2, 2) << false << QStringList {u"全部步骤完成！"_s, u"领取奖励"_s};
        QTest::newRow("victory-claimed") << task(2, 2, true) << false
                                         << QStringList {u"「写周报」已经完成"_s, u"返回"_s};
        QTest::newRow("missing") << QJsonObject {} << false << QStringList {u"任务已不存在"_s, u"专注"_s};
    }
    void drawsEachState()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, showTimer);
        QFETCH(QStringList, texts);
        // The page needs a task to load, so the missing row starts from a one-step task and
        // deletes it once open.
        Page page(json.isEmpty() ? task(1, 0) : json);
        QVERIFY2(page.open(), qPrintable(page.view.errors().isEmpty() ? QString() : page.view.errors().first().toString()));
        if (json.isEmpty())
            page.h.notifier(todosProvider)->replaceAll({});
        if (showTimer)
            page.controller->toggleTimer();
        // Waits for the entrance sequence to finish before reading what the page shows.
        QTRY_COMPARE(page.controller->sequence(), 1.0);
        QTest::qWait(450); // the victory's entrance
        for (const QString& text : texts)
            QVERIFY2(shows(page.view.rootObject(), text), qPrintable(text));
        // The data tag names the screenshot, one file per row.
        page.shoot(QString::fromLatin1(QTest::currentDataTag()));
    }

    // "任务详情" opens the task page over the focus screen in its from-focus form: going back returns to the
    // battle and keeps the task as the focus task.
    void detailActionOpensTheTaskPageFromFocus()
    {
        // Stacked, so the detail action can push the task page onto the same StackView.
        Page page(task(3, 1), true);
        QVERIFY(page.open());
        QQuickItem* focusPage = page.stack->property("currentItem").value<QQuickItem*>();
        QQuickItem* action = findBy(focusPage, "tooltip", u"任务详情"_s);
        QVERIFY(action);
        // Clicking while the StackView is still in a transition could be lost, so the test waits
        // until it is idle.
        QTRY_VERIFY(page.stack->property("busy").toBool() == false);

        QTest::mouseClick(&page.view, Qt::LeftButton, {},
            action->mapToScene(QPointF(action->width() / 2, action->height() / 2)).toPoint());
        QTRY_COMPARE(page.stack->property("depth").toInt(), 2);
        auto* detail = page.stack->property("currentItem").value<QQuickItem*>();
        // Checked by class-name prefix, since the QML-defined type's class name has a suffix.
        QVERIFY(QString::fromLatin1(detail->metaObject()->className()).startsWith(u"TodoPage"_s));
        QCOMPARE(detail->property("todoId").toInt(), 1);
        QVERIFY(detail->property("fromFocus").toBool());
        QTRY_VERIFY(shows(detail, u"写周报"_s));

        // Fails if the task page has no invokable back method.
        QVERIFY(QMetaObject::invokeMethod(detail, "back"));
        QTRY_COMPARE(page.stack->property("depth").toInt(), 1);
        QCOMPARE(page.stack->property("currentItem").value<QQuickItem*>(), focusPage);
        QTest::qWait(300); // past the delay after which a page not opened from focus clears the focus task
        QCOMPARE(page.h.service.countOf(u"POST /FocusItem/setfocus"_s), 0);
        QCOMPARE(page.controller->monsterName(), u"打开文档"_s);
    }

    // A struck step's award is presented the shared way: its confetti bursts over the focus page, except
    // under reduced motion.
    void strikeAwardBurstsConfetti_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("reduced motion") << true;
    }
    void strikeAwardBurstsConfetti()
    {
        QFETCH(bool, reduced);
        NeoMotion::instance()->setReduced(reduced);
        Page page(task(3, 0));
        QVERIFY(page.open());
        QQuickItem* confetti = findType(page.view.contentItem(), u"ConfettiLayer"_s);
        QVERIFY(confetti);
        QVERIFY(confetti->property("colors").toList().isEmpty());
        // The service answers step 11's completion with the task after that step is done.
        page.h.service.on(u"POST /api/v2/tasks/1/subtasks/11/complete"_s,
            FakeReply::json(200, completion(task(3, 1), 3)));

        page.controller->strike();
        // The lock lifts only after both the animation and the reply, so the confetti check below
        // sees the award's burst.
        QTRY_VERIFY(!page.controller->attackLocked());
        QCOMPARE(page.controller->monsterName(), u"打开文档"_s);
        // The same strike bursts with six colors normally and none under reduced motion.
        QCOMPARE(confetti->property("colors").toList().size(), reduced ? 0 : 6);
        // The particles are loaded in the background; a burst that comes first waits for them.
        if (!reduced) {
            QTRY_VERIFY(findType(confetti, u"ConfettiParticles"_s));
            QCOMPARE(findType(confetti, u"ConfettiParticles"_s)->property("colors").toList().size(), 6);
        }
    }

    void strikeDrawsTheSlash()
    {
        Page page(task(3, 0));
        QVERIFY(page.open());
        QTRY_COMPARE(page.controller->sequence(), 1.0);
        // The reply is held and never released, so only the animation runs; the monster name still
        // moves on to step 12.
        page.h.service.hold(u"POST /api/v2/tasks/1/subtasks/11/complete"_s);

        QList<qint64> frameNs;
        QElapsedTimer frame;
        // Direct connections run the handlers in the thread that emits the signal. Each frame time
        // runs from the start of synchronizing to the swap.
        connect(&page.view, &QQuickWindow::beforeSynchronizing, &page.view, [&frame] { frame.start(); },
            Qt::DirectConnection);
        connect(&page.view, &QQuickWindow::frameSwapped, &page.view, [&frameNs, &frame] {
            if (frame.isValid())
                frameNs.append(frame.nsecsElapsed());
        }, Qt::DirectConnection);

        // The first frame past the middle of the slash, caught as it is computed.
        bool caughtSlash = false;
        connect(page.controller, &FocusController::sequenceChanged, &page.view, [&] {
            // Only the first sequence value at or above 0.12 triggers the check and the
            // screenshot; later changes return at once.
            if (caughtSlash || page.controller->sequence() < 0.12)
                return;
            caughtSlash = true;
            QVERIFY(page.controller->slashing());
            page.shoot(u"strike"_s);
        });
        page.controller->strike();
        // Slashing is set as soon as strike() returns, before any frame.
        QVERIFY(page.controller->slashing());
        QTRY_VERIFY(caughtSlash);
        QTRY_VERIFY(!page.controller->slashing());
        QTRY_COMPARE(page.controller->monsterName(), u"打开文档"_s);
        QTRY_COMPARE(page.controller->sequence(), 1.0);
        QVERIFY(shows(page.view.rootObject(), u"打开文档"_s));

        if (qEnvironmentVariableIsSet("TANDREL_FRAME_TIMES") && !frameNs.isEmpty()) {
            std::sort(frameNs.begin(), frameNs.end());
            // The share-th value of the sorted times in ms; the index is floored and capped at the
            // last. With 20 frames, at(0.5) takes index 10 and at(0.95) index 19.
            const auto at = [&frameNs](double share) {
                return frameNs.at(std::min<qsizetype>(frameNs.size() - 1, qsizetype(share * frameNs.size()))) / 1e6;
            };
            qInfo("strike: %lld frames, median %.2f ms, p95 %.2f ms, max %.2f ms", qint64(frameNs.size()), at(0.5),
                at(0.95), frameNs.last() / 1e6);
        }
    }
};

QTEST_MAIN(TestFocusPage)
#include "tst_focus_page.moc"
