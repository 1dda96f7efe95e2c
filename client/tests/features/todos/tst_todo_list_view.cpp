// Loads the task list tab against a list of sample tasks and checks what it draws. With TANDREL_SCREENSHOT
// set to a file name it also writes a picture of the tab there.
#include "app/theme/app_theme.h"
#include "features/todos/application/emoji_pending_notifier.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/todo_list_controller.h"
#include "shared/widgets/neo_images.h"

#include "logic_harness.h"
#include "visual_tree.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Tandrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tandrel_TodosPlugin)

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

Todo task(qint64 id, const QString& name, qint64 status, qint64 index, std::optional<QDateTime> done = std::nullopt)
{
    return Todo({.name = name, .id = id, .content = u""_s, .level = 1, .completeTime = done, .status = status,
        .index = index, .color = u"4294933099"_s, .isDaily = id == 2});
}

} // namespace

class TestTodoListView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { buildAppTheme(QString()); }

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
        h.notifier(todosProvider)->replaceAll({task(1, u"📝 写周报"_s, 0, 3), task(2, u"🏃 晨跑"_s, 0, 2),
            task(3, u"整理书桌"_s, 0, 1), task(4, u"📚 读完第三章"_s, 1, 0),
            task(5, u"✅ 交电费"_s, 0, 0, h.now.addSecs(-3600))});
        h.notifier(emojiPendingProvider)->addAll({3});

        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.engine()->setProperty("tandrelContainer", QVariant::fromValue<QObject*>(h.container.get()));
        NeoImageProvider::installOn(view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setColor(QColor(0xF6, 0xF1, 0xE7));
        view.resize(width, 720);
        view.setSource(QUrl(u"qrc:/qt/qml/Tandrel/Todos/HomeTodoTab.qml"_s));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        auto* controller = view.rootObject()->property("controller").value<TodoListController*>();
        QVERIFY(controller);
        QCOMPARE(controller->splitMode(), split);
        QCOMPARE(countOf(view.rootObject(), "TodoRow"), 3); // "later" starts collapsed
        controller->toggleLaterExpanded();
        controller->toggleDoneExpanded();
        QTRY_COMPARE(countOf(view.rootObject(), "TodoRow"), 4);
        QTRY_COMPARE(countOf(view.rootObject(), "CompletedRow"), 1);
        QCOMPARE(countOf(view.rootObject(), "EmojiPlaceholder"), 1);
        QCOMPARE(countOf(view.rootObject(), "OfflineBanner"), 0);

        const QString picture = qEnvironmentVariable("TANDREL_SCREENSHOT");
        if (!picture.isEmpty()) {
            QTest::qWait(400);
            QVERIFY(view.grabWindow().save(picture.arg(QLatin1String(QTest::currentDataTag()))));
        }
    }
};

QTEST_MAIN(TestTodoListView)
#include "tst_todo_list_view.moc"
