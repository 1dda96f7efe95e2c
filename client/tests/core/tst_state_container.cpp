/*
 * Tests the state container, which builds namespace-scope providers lazily for each Container,
 * caches their values, rebuilds them when a watched provider changes and runs their onDispose
 * callbacks. Global counters record builds and disposals, and init zeroes them so each test starts
 * counting from nothing. Notifier providers hold state that is changed through their notifier,
 * plain providers derive a value with ref.watch, and the async provider reports loading, data or
 * an error through AsyncValue. Each test drives a container through read, listen, notifier, reset
 * and constructor overrides. A subscription returned by listen delivers changes only until it is
 * released or goes out of scope.
 */
#include "core/app_messages.h"
#include "core/core_providers.h"
#include "core/state/async_provider.h"
#include "core/state/container.h"
#include "core/state/notifier_provider.h"
#include "core/state/value_provider.h"

#include <QSignalSpy>
#include <QTest>
#include <QCoroTimer>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::state;

namespace {

int g_counterBuilds = 0;
int g_doubledBuilds = 0;
int g_doubledDisposals = 0;
int g_sessionBuilds = 0;
int g_sessionDisposals = 0;

// build gives the initial state 1. increment derives the next state from the current one, so
// starting from 1 it gives 2, then 3.
class CounterNotifier : public Notifier<int> {
public:
    int build(Ref&) override
    {
        ++g_counterBuilds;
        return 1;
    }
    void increment() { setState(state() + 1); }
};

const NotifierProvider<CounterNotifier> counterProvider{"counterProvider"};

// Watching the counter makes a counter change invalidate this value. Before each rebuild, the
// previous build's dispose callback runs. For example, counter 1 gives 2, and counter 2 gives 4.
const Provider<int> doubledProvider{"doubledProvider", [](Ref& ref) {
                                        ++g_doubledBuilds;
                                        ref.onDispose([] { ++g_doubledDisposals; });
                                        return ref.watch(counterProvider) * 2;
                                    }};

class SessionNotifier : public Notifier<QString> {
public:
    QString build(Ref& ref) override
    {
        ++g_sessionBuilds;
        ref.onDispose([] { ++g_sessionDisposals; });
        return QStringLiteral("fresh");
    }
};

const NotifierProvider<SessionNotifier> sessionProvider{"sessionProvider", Disposal::Auto};

// Takes the counter's value once with read at the start of the build, then waits 10 ms on a
// single-shot timer. Reads made before the timer fires see loading. A negative base throws, which
// becomes the error state. A base of 5 gives 50.
const AsyncProvider<int> answerProvider{"answerProvider", [](Ref& ref) -> QCoro::Task<int> {
                                            const int base = ref.read(counterProvider);
                                            QTimer timer;
                                            timer.setSingleShot(true);
                                            timer.start(10);
                                            co_await timer;
                                            if (base < 0)
                                                throw std::runtime_error("negative");
                                            co_return base * 10;
                                        }};

} // namespace

class TestStateContainer : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_counterBuilds = g_doubledBuilds = g_doubledDisposals = g_sessionBuilds = g_sessionDisposals = 0;
    }

    void buildsLazilyAndOnce()
    {
        Container container;
        QCOMPARE(g_doubledBuilds, 0);
        // The first read builds the doubled provider and the counter it watches, giving 1 * 2 = 2.
        // The second read is served from the cache, so each provider is built once.
        QCOMPARE(container.read(doubledProvider), 2);
        QCOMPARE(container.read(doubledProvider), 2);
        QCOMPARE(g_doubledBuilds, 1);
        QCOMPARE(g_counterBuilds, 1);
    }

    void rebuildsWhenAWatchedHolderChanges()
    {
        Container container;
        QList<int> seen;
        // A listener keeps the doubled provider watched, so the increment (1 to 2) rebuilds it at
        // once. The listener receives 4, the build count reaches 2, and the first build's dispose
        // callback has run.
        auto subscription = container.listen(doubledProvider, [&](int value) { seen.append(value); });
        container.notifier(counterProvider)->increment();
        QCOMPARE(seen, QList<int>({4}));
        QCOMPARE(g_doubledBuilds, 2);
        QCOMPARE(g_doubledDisposals, 1);
        QCOMPARE(container.read(doubledProvider), 4);
    }

    void unwatchedDependentRebuildsOnNextRead()
    {
        Container container;
        QCOMPARE(container.read(doubledProvider), 2);
        // With no listener, the increment does not rebuild anything, so the build count stays at
        // 1. The next read recomputes the value as 4.
        container.notifier(counterProvider)->increment();
        QCOMPARE(g_doubledBuilds, 1);
        QCOMPARE(container.read(doubledProvider), 4);
        QCOMPARE(g_doubledBuilds, 2);
    }

    void listenersSeePreviousAndNextState()
    {
        Container container;
        QList<QPair<int, int>> changes;
        // A two-argument listener receives the previous and the next state. After release, the
        // third increment is not recorded.
        auto subscription = container.listen(counterProvider, [&](int before, int after) { changes.append({before, after}); });
        container.notifier(counterProvider)->increment();
        container.notifier(counterProvider)->increment();
        QCOMPARE(changes, (QList<QPair<int, int>>{{1, 2}, {2, 3}}));
        subscription.release();
        container.notifier(counterProvider)->increment();
        QCOMPARE(changes.size(), 2);
    }

    void resetReturnsToTheInitialStateWithAFreshNotifier()
    {
        Container container;
        QList<int> seen;
        auto subscription = container.listen(counterProvider, [&](int, int after) { seen.append(after); });
        auto old = container.notifier(counterProvider);
        old->increment();
        // Reset builds the state again from build(), so the listener sees 1 after 2. The old
        // notifier is unmounted and its later changes are ignored.
        container.reset(counterProvider);
        QCOMPARE(container.read(counterProvider), 1);
        QCOMPARE(seen, QList<int>({2, 1}));
        QVERIFY(!old->mounted());
        QVERIFY(container.notifier(counterProvider)->mounted());
        // A late change through the replaced notifier must not reach the holder.
        old->increment();
        QCOMPARE(container.read(counterProvider), 1);
        QCOMPARE(seen.size(), 2);
    }

    void readingTheStoreWithoutOverrideFails()
    {
        Container container;
        try {
            // This provider has no value of its own and must be supplied through an override.
            // Reading it without one throws a logic_error that names the provider.
            container.read(sharedPreferencesProvider);
            QFAIL("reading the store without an override must fail");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("sharedPreferencesProvider not overridden"));
        }
    }

    void overrideReplacesTheValue()
    {
        // overrideWithValue replaces the clock with a fixed function, so calling the value read
        // back returns that fixed time.
        Container container({clockProvider.overrideWithValue([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4)); })});
        QCOMPARE(container.read(clockProvider)(), QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    }

    void autoDisposedHolderStartsFreshAfterItsLastListenerLeaves()
    {
        Container container;
        {
            // The subscription ends at the closing brace, which leaves the holder with no
            // listeners and so leads to its disposal.
            auto subscription = container.listen(sessionProvider, [](const QString&, const QString&) {});
            container.notifier(sessionProvider)->setState(QStringLiteral("used"));
            QCOMPARE(container.read(sessionProvider), QStringLiteral("used"));
        }
        QTRY_COMPARE(g_sessionDisposals, 1);
        // Listening again starts a new build, so the value is "fresh" again and the build count is
        // 2.
        auto subscription = container.listen(sessionProvider, [](const QString&, const QString&) {});
        QCOMPARE(container.read(sessionProvider), QStringLiteral("fresh"));
        QCOMPARE(g_sessionBuilds, 2);
        // While someone listens it stays.
        QTest::qWait(20);
        QCOMPARE(g_sessionDisposals, 1);
    }

    void sameAppMessageTwiceIsDeliveredTwice()
    {
        Container container;
        int delivered = 0;
        auto subscription = container.listen(appMessageProvider,
                                             [&](const std::optional<AppMessage>&, const std::optional<AppMessage>& next) {
                                                 if (next)
                                                     ++delivered;
                                             });
        container.notifier(appMessageProvider)->show(QStringLiteral("提示"), QStringLiteral("网络连接失败"));
        container.notifier(appMessageProvider)->show(QStringLiteral("提示"), QStringLiteral("网络连接失败"));
        QCOMPARE(delivered, 2);
        const AppMessage a(QStringLiteral("t"), QStringLiteral("m"));
        const AppMessage b(QStringLiteral("t"), QStringLiteral("m"));
        QVERIFY(a == a);
        QVERIFY(!(a == b));
    }

    void asyncValueGoesFromLoadingToData()
    {
        Container container;
        // Before any listener, the first read reports loading. Listening keeps the provider alive
        // until its timer fires and yields 1 * 10 = 10.
        QVERIFY(container.read(answerProvider).isLoading());
        auto subscription = container.listen(answerProvider, [](const AsyncValue<int>&) {});
        QTRY_VERIFY(container.read(answerProvider).hasValue());
        QCOMPARE(container.read(answerProvider).value(), 10);
    }

    void asyncValueShowsItsError()
    {
        Container container;
        // The counter is set to -1 before listening, so the build reads -1 and throws. The error
        // text is the exception's message, "negative".
        container.notifier(counterProvider)->setState(-1);
        auto subscription = container.listen(answerProvider, [](const AsyncValue<int>&) {});
        QTRY_VERIFY(container.read(answerProvider).hasError());
        QCOMPARE(container.read(answerProvider).error(), QStringLiteral("negative"));
    }

    void asyncResetDropsTheLateResult()
    {
        Container container;
        auto subscription = container.listen(answerProvider, [](const AsyncValue<int>&) {});
        // The first build has already read 1. Resetting after setting the counter to 5 starts a
        // build that yields 50. Waiting 30 ms, longer than the 10 ms timer, checks that the first
        // build's late result of 10 never replaces it.
        container.notifier(counterProvider)->setState(5);
        container.reset(answerProvider);
        QTRY_VERIFY(container.read(answerProvider).hasValue());
        QCOMPARE(container.read(answerProvider).value(), 50);
        QTest::qWait(30);
        QCOMPARE(container.read(answerProvider).value(), 50);
    }
};

QTEST_GUILESS_MAIN(TestStateContainer)
#include "tst_state_container.moc"
