/*
 * Checks serverOffsetSeconds with a fixed server instant against several local clocks: the result
 * is (server − local) in seconds plus 28801, truncated toward zero.
 */
#include "features/todos/application/server_clock.h"

#include <QTest>
#include <QTimeZone>

using namespace tandrel;

class TestServerClock : public QObject {
    Q_OBJECT

private slots:
    void offsetIsShiftedAndTruncatedTowardZero_data()
    {
        QTest::addColumn<QDateTime>("server");
        QTest::addColumn<QDateTime>("localNow");
        QTest::addColumn<qint64>("expected");
        const QDateTime server(QDate(2026, 12, 15), QTime(1, 0), Qt::UTC);
        // localNow is given sometimes in local time and sometimes in UTC; only the instant counts.
        QTest::newRow("clocks agree") << server << server.toLocalTime() << qint64(28801);
        QTest::newRow("local half a second ahead") << server << server.addMSecs(500).toLocalTime() << qint64(28800);
        QTest::newRow("local ahead by the shift") << server << server.addSecs(28801) << qint64(0);
        // −28801.5 s + 28801 = −0.5, truncated to 0 rather than −1; the next row gives −2.7,
        // truncated to −2.
        QTest::newRow("just below zero rounds up to zero") << server << server.addMSecs(28801500) << qint64(0);
        QTest::newRow("negative truncates toward zero") << server << server.addMSecs(28803700) << qint64(-2);
        QTest::newRow("local behind") << server << server.addSecs(-100).toLocalTime() << qint64(28901);
    }

    void offsetIsShiftedAndTruncatedTowardZero()
    {
        QFETCH(QDateTime, server);
        QFETCH(QDateTime, localNow);
        QFETCH(qint64, expected);
        QCOMPARE(serverOffsetSeconds(server, localNow), expected);
    }
};

QTEST_GUILESS_MAIN(TestServerClock)
#include "tst_server_clock.moc"
