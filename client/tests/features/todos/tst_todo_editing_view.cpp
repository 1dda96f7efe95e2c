// Opens the task menu, the sheets and the completion calendar in a window with an overlay host. With TANDREL_SCREENSHOT set to a file name holding "%1" it also writes a
// picture of each screen there.
#include "app/theme/app_theme.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/calendar/todo_calendar.h"
#include "features/todos/presentation/menu/todo_menu.h"
#include "features/todos/presentation/sheets/todo_sheets.h"
#include "shared/widgets/neo_images.h"

#include "logic_harness.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

// The task screens' entry points as the list tab wires them, without the tab itself.
const QByteArray kScene = R"(
import QtQuick
import QtQuick.Controls
import Tandrel.Widgets
import Tandrel.Todos

Window {
    width: 480
    height: 800
    visible: true
    color: NeoColors.page

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: Item {
            objectName: "tab"

            signal menuRequested(int todoId, Item anchor, real x, real y)
            signal addRequested
            signal calendarRequested

            onMenuRequested: (todoId, anchor, x, y) => taskMenu.toggleFor(todoId, anchor, x, y)
            onAddRequested: TodoSheets.openAddTodo(this)
            onCalendarRequested: stack.push(calendarPage)

            TodoMenu {
                id: taskMenu

                objectName: "taskMenu"
            }

            Component {
                id: calendarPage

                TodoCalendarPage {}
            }
        }
    }

    NeoOverlayHost {}
}
)";

// Every task gets two steps with the first one done, and level 3. Only id 2 is daily. Passing
// `done` sets completeTime, and the index is 10 - id.
Todo task(qint64 id, const QString& name, qint64 status, std::optional<QDateTime> done = std::nullopt)
{
    return Todo({.name = name, .id = id, .content = u"第三章"_s, .level = 3,
        .subtasks = QList<Subtask>{Subtask({.id = 1, .content = u"打开书"_s, .isComplete = true}),
            Subtask({.id = 2, .content = u"读十页"_s})},
        .completeTime = done, .status = status, .index = 10 - id, .color = u"4294933099"_s, .isDaily = id == 2});
}

// The first visible item of a QML type under `item`, walking the visual tree.
QQuickItem* findItem(QQuickItem* item, const char* typeName)
{
    // Walks the tree depth-first and skips hidden subtrees. It matches on the start of the class
    // name because QML-defined types carry a generated suffix after the type name.
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (QString::fromLatin1(child->metaObject()->className()).startsWith(QLatin1String(typeName)))
            return child;
        if (QQuickItem* found = findItem(child, typeName))
            return found;
    }
    return nullptr;
}

QQuickItem* findNamed(QQuickItem* item, const QString& name)
{
    // Unlike findItem, this search does not skip hidden items, so the tab is found whatever its
    // visibility.
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

template <class T>
T* findObject(QQuickItem* item)
{
    // Searches the QObject children first, then the visual children. A form object can hang off an
    // item that is its visual parent but not its QObject parent.
    if (auto* found = item->findChild<T*>())
        return found;
    for (QQuickItem* child : item->childItems()) {
        if (auto* found = findObject<T>(child))
            return found;
    }
    return nullptr;
}

struct Scene {
    // Declared first so it is destroyed last: the window, then the engine, go before the container
    // they use.
    LogicHarness h;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* tab = nullptr;

    Scene()
    {
        // Tasks 1 and 2 are open, task 3 is postponed with status 1, and task 4 was completed a
        // minute before the harness's clock.
        h.notifier(todosProvider)->replaceAll({task(1, u"📝 写周报"_s, 0), task(2, u"🏃 晨跑"_s, 0),
            task(3, u"📚 读完第三章"_s, 1), task(4, u"✅ 交电费"_s, 0, h.now.addSecs(-60))});
        engine.addImportPath(u"qrc:/qt/qml"_s);
        // The scene's QML finds the container through this property, so it must be set before the
        // component is created.
        engine.setProperty("tandrelContainer", QVariant::fromValue<QObject*>(h.container.get()));
        NeoImageProvider::installOn(&engine);
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(u"qrc:/scene/Scene.qml"_s));
        // qobject_cast yields null when creation fails. The errors are then printed and tab stays
        // null, which is why every test first checks s.tab.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window)
            qWarning() << component.errors();
        else
            tab = findNamed(window->contentItem(), u"tab"_s);
    }

    // Returns at once unless TANDREL_SCREENSHOT is set. It waits 500 ms for transitions, then
    // writes the picture under the name substituted for "%1".
    void snap(const QString& name)
    {
        const QString picture = qEnvironmentVariable("TANDREL_SCREENSHOT");
        if (picture.isEmpty())
            return;
        QTest::qWait(500);
        QVERIFY(window->grabWindow().save(picture.arg(name)));
    }
};

} // namespace

class TestTodoEditingView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { buildAppTheme(QString()); }

    void theTaskMenuTogglesAtTheSamePlace()
    {
        Scene s;
        QVERIFY(s.tab);
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        QObject* menu = s.tab->findChild<QObject*>(u"taskMenu"_s);
        QVERIFY(menu);

        // Invokes the tab's signal by name, so the handler in kScene runs taskMenu.toggleFor. Task
        // 1 is open, so the menu has 4 entries.
        QMetaObject::invokeMethod(s.tab, "menuRequested", Q_ARG(int, 1), Q_ARG(QQuickItem*, s.tab), Q_ARG(double, 200),
            Q_ARG(double, 180));
        QTRY_VERIFY(menu->property("opened").toBool());
        QCOMPARE(menu->property("count").toInt(), 4);
        s.snap(u"menu"_s);

        // The same request at the same place toggles the menu closed.
        QMetaObject::invokeMethod(s.tab, "menuRequested", Q_ARG(int, 1), Q_ARG(QQuickItem*, s.tab), Q_ARG(double, 200),
            Q_ARG(double, 180));
        QTRY_VERIFY(!menu->property("visible").toBool());

        // "编辑" opens the edit sheet on the menu's window.
        auto* entries = menu->findChild<TodoMenuController*>();
        QVERIFY(entries);
        // Triggering Edit through the menu's controller must open the edit sheet for task 1 on the
        // same window.
        entries->trigger(TodoMenuAction::Edit);
        QQuickItem* sheet = nullptr;
        // The assignment sits inside QTRY_VERIFY, so the search is repeated on every retry until
        // the sheet appears.
        QTRY_VERIFY((sheet = findItem(s.window->contentItem(), "EditTodoSheet")));
        QCOMPARE(findObject<EditTodoForm>(sheet)->name(), u"📝 写周报"_s);
    }

    void theAddSheetOpensFromTheTab()
    {
        Scene s;
        QVERIFY(s.tab);
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        QMetaObject::invokeMethod(s.tab, "addRequested");
        QQuickItem* sheet = nullptr;
        QTRY_VERIFY((sheet = findItem(s.window->contentItem(), "AddTodoSheet")));
        auto* form = findObject<AddTodoForm>(sheet);
        QVERIFY(form);
        QVERIFY(!form->canSubmit());
        s.snap(u"add-empty"_s);
        // Key clicks go to the window and reach the sheet's focused text field, which feeds the
        // form's text.
        for (const char key : {'r', 'e', 'a', 'd'})
            QTest::keyClick(s.window.get(), key);
        QTRY_COMPARE(form->text(), u"read"_s);
        s.snap(u"add"_s);
    }

    void theEditSheetShowsTheTask()
    {
        Scene s;
        QVERIFY(s.tab);
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        // Opens the edit sheet directly for task 1. Its steps appear one per line, whether or not
        // they are done.
        TodoSheets::openEditTodo(s.tab, 1);
        QQuickItem* sheet = nullptr;
        QTRY_VERIFY((sheet = findItem(s.window->contentItem(), "EditTodoSheet")));
        auto* form = findObject<EditTodoForm>(sheet);
        QVERIFY(form);
        QCOMPARE(form->name(), u"📝 写周报"_s);
        QCOMPARE(form->stepsText(), u"打开书\n读十页"_s);
        QCOMPARE(form->level(), 3);
        s.snap(u"edit"_s);
    }

    void theCalendarOpensFromTheTab()
    {
        Scene s;
        QVERIFY(s.tab);
        QJsonObject done = v1Todo(4, u"✅ 交电费"_s);
        done.insert(u"completeTime"_s, u"2026-03-08T16:00:00Z"_s);
        // The calendar fetches completed tasks when it opens, so the route has to be scripted
        // before the page is pushed.
        s.h.service.on(u"GET /FocusItem"_s, FakeReply::json(200, QJsonArray{done}));
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        QMetaObject::invokeMethod(s.tab, "calendarRequested");
        QQuickItem* page = nullptr;
        QTRY_VERIFY((page = findItem(s.window->contentItem(), "TodoCalendarPage")));
        auto* calendar = findObject<TodoCalendarController>(page);
        QVERIFY(calendar);
        // Waits for loading to finish before reading the day's tasks.
        QTRY_VERIFY(!calendar->loading());
        QCOMPARE(calendar->dayTodos()->count(), 1);
        s.snap(u"calendar-week"_s);
        calendar->setMonthFormat(true);
        s.snap(u"calendar-month"_s);
    }

    // A downward drag of 120 switches to the month view without moving the focus. Horizontal drags
    // of 150 move the focus a week, left forward and right back. The short diagonal drift must
    // change nothing.
    void swipingTheCalendarPagesOrSwitchesTheFormat_data()
    {
        QTest::addColumn<QPointF>("by");
        QTest::addColumn<bool>("month");
        QTest::addColumn<int>("focusMoved");
        QTest::newRow("down shows the month") << QPointF(0, 120) << true << 0;
        QTest::newRow("left pages a week on") << QPointF(-150, 10) << false << 7;
        QTest::newRow("right pages a week back") << QPointF(150, -10) << false << -7;
        QTest::newRow("a short drift does nothing") << QPointF(40, 30) << false << 0;
    }

    void swipingTheCalendarPagesOrSwitchesTheFormat()
    {
        QFETCH(QPointF, by);
        QFETCH(bool, month);
        QFETCH(int, focusMoved);
        Scene s;
        QVERIFY(s.tab);
        s.h.service.on(u"GET /FocusItem"_s, FakeReply::json(200, QJsonArray{}));
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        QMetaObject::invokeMethod(s.tab, "calendarRequested");
        QQuickItem* grid = nullptr;
        QTRY_VERIFY((grid = findItem(s.window->contentItem(), "CalendarGrid")));
        auto* calendar = findObject<TodoCalendarController>(s.window->contentItem());
        QVERIFY(calendar);
        QTRY_VERIFY(!calendar->loading());
        const QDate focused = calendar->focusedDay();
        // The page slides in first.
        QQuickItem* stack = findItem(s.window->contentItem(), "StackView");
        QVERIFY(stack);
        // Waits for the push transition to end, so the drag lands on a grid that is at rest.
        QTRY_VERIFY(!stack->property("busy").toBool());
        // The drag starts in the centre of the grid, 10 px above its bottom, in scene coordinates.
        const QPointF from = grid->mapToScene(QPointF(grid->width() / 2, grid->height() - 10));

        QTest::mousePress(s.window.get(), Qt::LeftButton, {}, from.toPoint());
        // Ten moves 16 ms apart, each adding a tenth of `by`, so the drag arrives as a gesture
        // rather than a jump.
        for (int step = 1; step <= 10; ++step) {
            QTest::qWait(16);
            QTest::mouseMove(s.window.get(), (from + by * step / 10.0).toPoint());
        }
        QTest::mouseRelease(s.window.get(), Qt::LeftButton, {}, (from + by).toPoint(), 16);

        QTRY_COMPARE(calendar->focusedDay(), focused.addDays(focusMoved));
        QCOMPARE(calendar->monthFormat(), month);
        QTest::qWait(400); // a page that was not asked for would have turned by now
        QCOMPARE(calendar->focusedDay(), focused.addDays(focusMoved));
    }
};

// A GUI application object is needed because the scene opens a window.
QTEST_MAIN(TestTodoEditingView)
#include "tst_todo_editing_view.moc"
