// Loads the task list tab against a list of sample tasks and checks what it draws. With TANDREL_SCREENSHOT
// set to a file name it also writes a picture of the tab there.
#include "app/theme/app_theme.h"
#include "features/todos/application/emoji_pending_notifier.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/menu/swipe_hint.h"
#include "features/todos/presentation/todo_list_controller.h"
#include "shared/widgets/neo_images.h"

#include "logic_harness.h"
#include "visual_tree.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

// Registers the statically linked QML modules so that HomeTodoTab.qml and its imports can be
// resolved.
Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

using IdIndexes = QHash<qint64, qint64>;

// Only the task with id 2 is marked daily. A completion time is given only to tasks meant to be
// done.
Todo task(qint64 id, const QString& name, qint64 status, qint64 index, std::optional<QDateTime> done = std::nullopt)
{
    return Todo({.name = name, .id = id, .content = u""_s, .level = 1, .completeTime = done, .status = status,
        .index = index, .color = u"4294933099"_s, .isDaily = id == 2});
}

// `count` open tasks, "任务 1" first.
QList<Todo> numberedTasks(qint64 count)
{
    QList<Todo> todos;
    for (qint64 id = 1; id <= count; ++id)
        todos.append(task(id, u"任务 %1"_s.arg(id), 0, count - id));
    return todos;
}

// The task list tab on a window of its own, over the harness's tasks.
struct TabView {
    QQuickView view;
    // Stays null if the QML fails to load or the window is never exposed; every test checks it
    // before going on.
    TodoListController* controller = nullptr;

    TabView(LogicHarness& h, int width)
    {
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        // Attaches the harness's container to the engine as a dynamic property, so the tab works
        // on the tasks the test placed in the harness.
        view.engine()->setProperty("tandrelContainer", QVariant::fromValue<QObject*>(h.container.get()));
        NeoImageProvider::installOn(view.engine());
        // The root item follows the window, so the width passed in, 420 or 1100, decides the
        // layout the controller reports through splitMode.
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setColor(QColor(0xF6, 0xF1, 0xE7));
        view.resize(width, 720);
        view.setSource(QUrl(u"qrc:/qt/qml/Tandrel/Todos/HomeTodoTab.qml"_s));
        view.show();
        // The controller is read only once the root object exists and the window is on screen.
        if (view.status() == QQuickView::Ready && QTest::qWaitForWindowExposed(&view))
            controller = view.rootObject()->property("controller").value<TodoListController*>();
    }

    QQuickItem* list() const { return view.rootObject()->findChild<QQuickItem*>(u"todoList"_s); }

    // Visible items named `name`, top to bottom.
    QList<QQuickItem*> named(const QString& name) const
    {
        QList<QQuickItem*> found;
        collect(view.rootObject(), name, found);
        // Sorts by the scene y of each item's top-left corner, so index 0 is the topmost item.
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({}).y() < b->mapToScene({}).y();
        });
        return found;
    }

    // A press at `from`, a slow drag by `by` in ten steps and a release, as a hand would do it.
    void drag(QPointF from, QPointF by)
    {
        QTest::mousePress(&view, Qt::LeftButton, {}, from.toPoint());
        for (int step = 1; step <= 10; ++step) {
            QTest::qWait(16);
            // Step k moves to from + by·k/10, so a pull of (0, 400) goes down 40 pixels per step,
            // 16 ms apart.
            QTest::mouseMove(&view, (from + by * step / 10.0).toPoint());
        }
        // The release lands exactly at from + by, after a further 16 ms delay.
        QTest::mouseRelease(&view, Qt::LeftButton, {}, (from + by).toPoint(), 16);
    }

    // The opacity the item is drawn with: its own times its ancestors'.
    static qreal opacityOf(QQuickItem* item)
    {
        qreal opacity = 1;
        // Multiplies up through every parent, because a fully opaque row under a fading header is
        // still drawn faded.
        for (; item != nullptr; item = item->parentItem())
            opacity *= item->opacity();
        return opacity;
    }

private:
    // A hidden item is skipped together with its whole subtree, so rows under a collapsed section
    // are not counted.
    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
    {
        for (QQuickItem* child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->objectName() == name)
                found.append(child);
            collect(child, name, found);
        }
    }
};

IdIndexes indexesOf(LogicHarness& h)
{
    IdIndexes indexes;
    for (const Todo& todo : h.read(todosProvider).todos)
        indexes.insert(*todo.id(), todo.index().value_or(-1));
    return indexes;
}

} // namespace

class TestTodoListView : public QObject {
    Q_OBJECT

private slots:
    // Builds the app theme from an empty argument once, before any test creates a view.
    void initTestCase() { buildAppTheme(QString()); }

    // The narrow window at 420 must not be split, and the wide one at 1100 must be.
    void drawsTheSectionsOfTheList_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("split");
        QTest::newRow("narrow") << 420 << false;
        QTest::newRow("wide") << 1100 << true;
    }

    void drawsTheSectionsOfTheList()
    {
        QFETCH(int, width);
        QFETCH(bool, split);
        LogicHarness h;
        // Five tasks: 4 has status 1, and 5 was completed an hour before the harness clock.
        h.notifier(todosProvider)->replaceAll({task(1, u"📝 写周报"_s, 0, 3), task(2, u"🏃 晨跑"_s, 0, 2),
            task(3, u"整理书桌"_s, 0, 1), task(4, u"📚 读完第三章"_s, 1, 0),
            task(5, u"✅ 交电费"_s, 0, 0, h.now.addSecs(-3600))});
        // Task 3 waits for an emoji, so exactly one placeholder is expected.
        h.notifier(emojiPendingProvider)->addAll({3});

        TabView tab(h, width);
        auto* controller = tab.controller;
        QVERIFY(controller);
        QCOMPARE(controller->splitMode(), split);
        QCOMPARE(countOf(tab.view.rootObject(), "TodoRow"), 3); // "later" starts collapsed
        controller->toggleLaterExpanded();
        controller->toggleDoneExpanded();
        QTRY_COMPARE(countOf(tab.view.rootObject(), "TodoRow"), 4);
        QTRY_COMPARE(countOf(tab.view.rootObject(), "CompletedRow"), 1);
        QCOMPARE(countOf(tab.view.rootObject(), "EmojiPlaceholder"), 1);
        QCOMPARE(countOf(tab.view.rootObject(), "OfflineBanner"), 0);
        // Rows that fade in and are pushed aside at once still end fully drawn.
        for (const QString& header : {u"laterHeader"_s, u"doneHeader"_s}) {
            QCOMPARE(tab.named(header).size(), 1);
            // Retries until the header's combined opacity, including its ancestors', reaches 1.
            QTRY_COMPARE(TabView::opacityOf(tab.named(header).first()), 1.0);
        }

        const QString picture = qEnvironmentVariable("TANDREL_SCREENSHOT");
        if (!picture.isEmpty()) {
            // Leaves time for the expansion animations to settle before the picture is taken.
            QTest::qWait(400);
            // The data tag is passed through arg, so a name with %1 gets a separate file for
            // "narrow" and "wide".
            QVERIFY(tab.view.grabWindow().save(picture.arg(QLatin1String(QTest::currentDataTag()))));
        }
    }

    void theSwipeHintLeavesWhenDismissed()
    {
        LogicHarness h;
        h.notifier(todosProvider)->replaceAll({task(1, u"写周报"_s, 0, 1)});
        TabView tab(h, 420);
        QVERIFY(tab.controller);
        QCOMPARE(tab.named(u"swipeHint"_s).size(), 1);
        // The hint's controller is looked up as a child of the visible swipeHint item.
        auto* hint = tab.named(u"swipeHint"_s).first()->findChild<SwipeHintController*>();
        QVERIFY(hint);

        hint->dismiss();

        // Retries until no visible item named swipeHint is left.
        QTRY_COMPARE(tab.named(u"swipeHint"_s).size(), 0);
    }

    void onlyTheRowsInViewAreBuilt()
    {
        LogicHarness h;
        h.notifier(todosProvider)->replaceAll(numberedTasks(1000));
        TabView tab(h, 420);
        QVERIFY(tab.controller);
        QVERIFY(tab.list());

        const int built = countOf(tab.view.rootObject(), "TodoRow");
        // With 1000 rows in the model, fewer than 30 delegates may exist, so only the rows on
        // screen are built.
        QVERIFY2(built > 0 && built < 30, qPrintable(u"%1 rows built"_s.arg(built)));
        QCOMPARE(tab.controller->listModel()->rowCount(), 1000);

        // Called by name through the meta-object, since the list is a QML item.
        QMetaObject::invokeMethod(tab.list(), "positionViewAtEnd");
        const auto lastRowBuilt = [&tab] {
            // "任务 1000" has index 0, so it is the row reached at the end of the list.
            const QList<QQuickItem*> rows = tab.named(u"todoRow"_s);
            return std::any_of(rows.cbegin(), rows.cend(),
                [](QQuickItem* row) { return row->property("title").toString() == u"任务 1000"_s; });
        };
        QTRY_VERIFY(lastRowBuilt());
        // Still under 30 after the scroll, so rows that left the view were not kept.
        QVERIFY(countOf(tab.view.rootObject(), "TodoRow") < 30);
    }

    void pullingDownFarEnoughRefreshes_data()
    {
        QTest::addColumn<int>("pull");
        QTest::addColumn<int>("fetches");
        // A 40 pixel pull must send no fetch; a 400 pixel pull must send exactly one.
        QTest::newRow("a short pull only bounces") << 40 << 0;
        QTest::newRow("a long pull refreshes") << 400 << 1;
    }

    void pullingDownFarEnoughRefreshes()
    {
        QFETCH(int, pull);
        QFETCH(int, fetches);
        LogicHarness h;
        h.notifier(todosProvider)->replaceAll({task(1, u"写周报"_s, 0, 1), task(2, u"晨跑"_s, 0, 0)});
        TabView tab(h, 420);
        QVERIFY(tab.controller);
        QSignalSpy refreshed(tab.controller, &TodoListController::refreshed);

        tab.drag({200, 300}, {0, double(pull)});

        // Waits before counting, so a fetch that should not come has room to appear.
        QTest::qWait(100);
        QCOMPARE(h.service.countOf(u"GET /FocusItem/getmydataV2"_s), fetches);
        // With zero expected fetches this passes at once; with one it waits for the signal.
        QTRY_COMPARE(refreshed.size(), fetches);
    }

    void draggingAHandleReordersTheSection()
    {
        LogicHarness h;
        h.notifier(todosProvider)->replaceAll(
            {task(1, u"写周报"_s, 0, 3), task(2, u"晨跑"_s, 0, 2), task(3, u"整理书桌"_s, 0, 1)});
        TabView tab(h, 420);
        QVERIFY(tab.controller);
        // Organising mode shows one drag handle per row, three here.
        tab.controller->toggleOrganising();
        QTRY_COMPARE(tab.named(u"dragHandle"_s).size(), 3);
        // Tasks 1, 2, 3 have indexes 3, 2, 1, so the bottom handle belongs to task 3.
        QQuickItem* bottom = tab.named(u"dragHandle"_s).last();
        const QPointF from = bottom->mapToScene(QPointF(bottom->width() / 2, bottom->height() / 2));
        // The distance between the tops of the first two rows; moving up by two of these takes the
        // bottom row to the top.
        const qreal rowPitch = tab.named(u"todoRow"_s)[1]->mapToScene({}).y() - tab.named(u"todoRow"_s)[0]->mapToScene({}).y();

        tab.drag(from, {0, -2 * rowPitch});

        // The new order is 3, 1, 2, numbered 2, 1, 0 from the top.
        QTRY_COMPARE(indexesOf(h), (IdIndexes{{3, 2}, {1, 1}, {2, 0}}));
        // After the drag the list is back at its start position, not scrolled.
        QCOMPARE(tab.list()->property("contentY").toDouble(), tab.list()->property("originY").toDouble());
    }
};

// Needs a full GUI application because each test shows a window.
QTEST_MAIN(TestTodoListView)
#include "tst_todo_list_view.moc"
