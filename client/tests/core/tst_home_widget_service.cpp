/*
 * Checks HomeWidgetService's add-task link test and its desktop launch. The link must match in
 * scheme and host in any letter case, with any path or query, and must not match another host,
 * another scheme, a host given only as a path, or no link at all; on desktop the initial launch
 * resolves without error to no link.
 */
#include "core/services/home_widget_service.h"
#include "support/await.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tandrel;

class TestHomeWidgetService : public QObject {
    Q_OBJECT

private slots:
    void isAddTaskLaunch_data()
    {
        QTest::addColumn<std::optional<QUrl>>("link");
        QTest::addColumn<bool>("expected");

        QTest::newRow("the link") << std::optional<QUrl>(HomeWidgetService::addTaskUri) << true;
        QTest::newRow("with path and query") << std::optional<QUrl>(QUrl(u"tandrel://add_task/x?name=a"_s)) << true;
        QTest::newRow("upper case") << std::optional<QUrl>(QUrl(u"TANDREL://ADD_TASK"_s)) << true;
        QTest::newRow("other host") << std::optional<QUrl>(QUrl(u"tandrel://open_task"_s)) << false;
        QTest::newRow("other scheme") << std::optional<QUrl>(QUrl(u"https://add_task"_s)) << false;
        // Without "//" the text after the colon is a path, not a host, so it does not match.
        QTest::newRow("host as path") << std::optional<QUrl>(QUrl(u"tandrel:add_task"_s)) << false;
        QTest::newRow("null") << std::optional<QUrl>() << false;
    }

    void isAddTaskLaunch()
    {
        QFETCH(std::optional<QUrl>, link);
        QFETCH(bool, expected);

        QCOMPARE(tandrel::isAddTaskLaunch(link), expected);
    }

    void desktopReportsNoLaunch()
    {
        const auto launch = testing::await(HomeWidgetService().initialLaunch());
        QVERIFY(!launch.error);
        QVERIFY(!launch.value->has_value());
        QCOMPARE(HomeWidgetService::addTaskUri.scheme(), u"tandrel"_s);
        QCOMPARE(HomeWidgetService::addTaskUri.host(), u"add_task"_s);
    }
};

QTEST_GUILESS_MAIN(TestHomeWidgetService)
#include "tst_home_widget_service.moc"
