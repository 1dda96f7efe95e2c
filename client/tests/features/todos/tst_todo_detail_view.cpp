// Loads the task detail against sample tasks and checks what it draws. With TANDREL_SCREENSHOT set to a file
// name containing "%1" it also writes a picture of each case there.
#include "app/theme/app_theme.h"
#include "features/todos/application/ai_processing_notifier.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/detail/todo_detail_controller.h"
#include "shared/widgets/neo_images.h"

#include "logic_harness.h"
#include "visual_tree.h"

#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Links the statically built QML plugins so that the Tandrel imports in the pane resolve.
Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

// Gives the tasks the same fixed content, level, status and colour, so the two tasks differ only
// in name and steps.
Todo task(qint64 id, const QString& name, const QList<Subtask>& steps)
{
    return Todo({.name = name, .id = id, .content = u"周五下班前发给组长，附上下周计划。"_s, .level = 2,
        .subtasks = steps, .status = 0, .color = u"4294933099"_s});
}

// Whether a visible text item shows exactly `text`.
bool shows(QQuickItem* item, const QString& text)
{
    // Walks the tree depth-first and skips a hidden item's whole subtree, so text under a hidden
    // parent never counts. A match needs exact equality with the "text" property.
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->property("text").toString() == text || shows(child, text))
            return true;
    }
    return false;
}

} // namespace

class TestTodoDetailView : public QObject {
    Q_OBJECT

private slots:
    // The theme is built once, before any QML is loaded.
    void initTestCase() { buildAppTheme(QString()); }

    void drawsTheDetail()
    {
        LogicHarness h;
        // Only the first of the four steps is complete, which is why the pane must show "1/4".
        const QList<Subtask> steps {Subtask({.id = 1, .content = u"打开上周的周报"_s, .isComplete = true}),
            Subtask({.id = 2, .content = u"列出本周完成的三件事"_s}), Subtask({.id = 3, .content = u"写下遇到的问题"_s}),
            Subtask({.id = 4, .content = u"检查错别字后发送"_s})};
        h.notifier(todosProvider)->replaceAll({task(1, u"📝 写周报"_s, steps), task(2, u"📚 读完第三章"_s, {})});
        QByteArray answer;
        // Builds an event-stream body: each piece becomes a "data: {"t":...}" line followed by a
        // blank line, and "data: [DONE]" ends the stream.
        for (const QString& piece : {u"1. 找到第三章的开头\n"_s, u"2. 先读前五页\n"_s, u"3. 记下两个要点"_s})
            answer += "data: " + QJsonDocument(QJsonObject {{u"t"_s, piece}}).toJson(QJsonDocument::Compact) + "\n\n";
        h.service.on(u"POST /api/v2/ai/decompose"_s, FakeReply::raw(200, answer + "data: [DONE]\n\n"));
        // The save of task 2 will fail with a 500. Holding it keeps the pane in its saving state
        // until the test releases it.
        h.service.on(u"PATCH /api/v2/tasks/2"_s, FakeReply::empty(500));
        h.service.hold(u"PATCH /api/v2/tasks/2"_s);

        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        // The pane finds the container through this engine property, so it must be set before
        // setSource creates the pane.
        view.engine()->setProperty("tandrelContainer", QVariant::fromValue<QObject*>(h.container.get()));
        NeoImageProvider::installOn(view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setColor(QColor(0xF6, 0xF1, 0xE7));
        // Initial properties are applied at creation, so the pane starts on task 1 rather than
        // switching to it afterwards.
        view.setInitialProperties({{u"todoId"_s, 1}, {u"embedded"_s, true}});
        view.resize(520, 760);
        view.setSource(QUrl(u"qrc:/qt/qml/Tandrel/Todos/detail/TodoDetailPane.qml"_s));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem* root = view.rootObject();
        // The test drives the pane's own controller directly from here on.
        auto* detail = root->property("controller").value<TodoDetailController*>();
        QVERIFY(detail);

        // QTRY is needed because the rows may appear only after the event loop has run.
        QTRY_COMPARE(countOf(root, "SubtaskRow"), 4);
        QVERIFY(shows(root, u"1/4"_s));
        QVERIFY(shows(root, u"整理"_s));
        QVERIFY(shows(root, u"开始专注"_s));
        QCOMPARE(countOf(root, "BreakButton"), 0);
        grab(view, u"steps"_s);

        // A task without steps, its breakdown answered and now being saved.
        root->setProperty("todoId", 2);
        QTRY_COMPARE(countOf(root, "BreakButton"), 1);
        QVERIFY(shows(root, u"任务太难？"_s));
        QVERIFY(shows(root, u"开始专注（AI 先拆步骤）"_s));
        // The breakdown is only started here. The QTRY below waits until the streamed answer has
        // been taken in and the held save of task 2 is pending.
        auto breakdown = detail->_decompose();
        QTRY_COMPARE(h.service.waiting(u"PATCH /api/v2/tasks/2"_s), 1);
        QVERIFY(shows(root, detail->streamText()));
        QCOMPARE(countOf(root, "TodoAiProgress"), 1);
        grab(view, u"breakdown"_s);

        // Releasing the held PATCH lets the 500 through. Running the breakdown to completion then
        // shows the failure message.
        h.service.release(u"PATCH /api/v2/tasks/2"_s);
        run(std::move(breakdown));
        QTRY_VERIFY(shows(root, u"这次 AI 没给出步骤"_s));
        QVERIFY(shows(root, u"自己写"_s));
        grab(view, u"failed"_s);

        // Emptying the list makes the pane report that the task is gone.
        h.notifier(todosProvider)->replaceAll({});
        QTRY_VERIFY(shows(root, u"这个任务已经不在清单里了"_s));
    }

private:
    // Returns at once unless TANDREL_SCREENSHOT is set. It waits 400 ms for animations to settle,
    // then replaces "%1" with the case name; for example, "shot-%1.png" becomes "shot-steps.png".
    static void grab(QQuickView& view, const QString& name)
    {
        const QString picture = qEnvironmentVariable("TANDREL_SCREENSHOT");
        if (picture.isEmpty())
            return;
        QTest::qWait(400);
        QVERIFY(view.grabWindow().save(picture.arg(name)));
    }
};

// A GUI application object is needed because the test opens a QQuickView.
QTEST_MAIN(TestTodoDetailView)
#include "tst_todo_detail_view.moc"
