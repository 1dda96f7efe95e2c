// Work handed to another thread and awaited from this one, with a time limit.
#include "core/run_on_thread.h"

#include "support/await.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Gets the text of a stored exception by rethrowing it and catching it as std::exception. Both
// callers check with QVERIFY that the error is set before calling this.
QString messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return QString::fromUtf8(thrown.what());
    }
}

} // namespace

class TestRunOnThread : public QObject {
    Q_OBJECT

    QThread m_thread;
    QObject* m_context = nullptr;

private slots:
    // Qt Test calls init before every test function. The context is moved before the thread
    // starts, so it already belongs to m_thread when that thread's event loop begins.
    void init()
    {
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        m_thread.start();
    }

    // Cleanup queues deletion of the context on its own thread and then ends that thread's loop.
    // The wait fails the test if the thread is still busy after 5000 ms, which is why the stuck
    // test sets release before it returns.
    void cleanup()
    {
        m_context->deleteLater();
        m_thread.quit();
        QVERIFY(m_thread.wait(5000));
    }

    void runsThereAndReturns()
    {
        // This is atomic because it is written on the worker thread and read on the test's thread.
        std::atomic<QThread*> ranOn = nullptr;
        const auto outcome = tandrel::testing::await(
            tandrel::runOnThread(m_context, [&ranOn] { ranOn = QThread::currentThread(); }, 2s));
        QVERIFY(!outcome.error);
        QVERIFY(outcome.done);
        QCOMPARE(ranOn.load(), &m_thread);
    }

    void passesTheWorksErrorOn()
    {
        const auto outcome = tandrel::testing::await(
            tandrel::runOnThread(m_context, [] { throw std::runtime_error("no Chinese voice is installed"); }, 2s));
        QVERIFY(outcome.error);
        QCOMPARE(messageOf(outcome.error), QStringLiteral("no Chinese voice is installed"));
    }

    // A thread stuck in a call that never answers must not hold the caller: it gets an error at the limit
    // and its own events keep running meanwhile.
    void stuckWorkTimesOutWithoutBlockingTheCaller()
    {
        // The worker loop polls this flag. It is only set after await returns, so the work stays
        // stuck for the whole time limit and can end before cleanup waits on the thread.
        std::atomic<bool> release = false;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        // This 10 ms timer runs on the caller's thread. About 15 ticks fit in the 150 ms wait, and
        // requiring at least 5 proves the caller kept processing events while it awaited.
        ticker.start(10);
        QElapsedTimer clock;
        clock.start();
        const auto outcome = tandrel::testing::await(tandrel::runOnThread(
            m_context,
            [&release] {
                while (!release)
                    QThread::msleep(5);
            },
            150ms));
        const qint64 waited = clock.elapsed();
        release = true;
        QVERIFY(outcome.error);
        QVERIFY2(messageOf(outcome.error).contains(QStringLiteral("no answer within 150 ms")),
                 qPrintable(messageOf(outcome.error)));
        // The lower bound leaves 10 ms of slack under the 150 ms limit for coarse timers. The
        // upper bound shows the caller did not wait for the stuck work itself.
        QVERIFY2(waited >= 140 && waited < 2000, qPrintable(QString::number(waited)));
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    }
};

QTEST_GUILESS_MAIN(TestRunOnThread)
#include "tst_run_on_thread.moc"
