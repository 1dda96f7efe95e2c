/*
 * Tests how the token store is opened and used, with preferences in a temporary directory and an
 * in-memory credential backend whose read and write answers are scripted. The table-driven test
 * hands both to openTokenStore and checks three things: which store type it picks, which token it
 * reports, and whether the plain "token" preference survives. The other tests put the store into a
 * state container and drive the notifier of authTokenProvider. They check that the state changes
 * before the backend write completes and that a failed write surfaces as TokenStoreError. They
 * also check that the token never reaches the preference file or the captured tandrel.* log.
 */
#include "core/auth_token_notifier.h"
#include "core/core_providers.h"
#include "core/secret_store.h"
#include "core/state/container.h"
#include "core/storage.h"
#include "support/await.h"
#include "support/log_capture.h"

#include <QCoroTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tandrel;
using tandrel::testing::await;
using tandrel::testing::errorAs;

namespace {

using Status = SecretBackend::Status;

// A credential store in memory. Every call takes a moment, as a real one does, and answers with the
// status scripted for its kind of call.
class FakeSecretBackend : public SecretBackend {
public:
    // The scripted readStatus is checked before the map, so any non-Ok status hides a stored
    // secret; with Ok, an absent key answers NotFound.
    QCoro::Task<Result> read(QString key) override
    {
        // The suspension means a caller that has not yet awaited the task still sees the old map
        // contents, which stateChangesBeforeTheWrite depends on.
        co_await QCoro::sleepFor(5ms);
        if (readStatus != Status::Ok)
            co_return Result{.status = readStatus, .value = {}, .error = u"scripted"_s};
        const auto found = secrets.find(key);
        if (found == secrets.end())
            co_return Result{.status = Status::NotFound, .value = {}, .error = u"no entry"_s};
        co_return Result{.status = Status::Ok, .value = found->second, .error = {}};
    }

    QCoro::Task<Result> write(QString key, QString value) override
    {
        co_await QCoro::sleepFor(5ms);
        // A scripted failure returns before the map is touched, so secrets keep their previous
        // contents.
        if (writeStatus != Status::Ok)
            co_return Result{.status = writeStatus, .value = {}, .error = u"scripted"_s};
        secrets[key] = value;
        co_return Result{.status = Status::Ok, .value = {}, .error = {}};
    }

    QCoro::Task<Result> remove(QString key) override
    {
        co_await QCoro::sleepFor(5ms);
        // remove has no scripted status: it answers NotFound exactly when erase removed nothing.
        if (secrets.erase(key) == 0)
            co_return Result{.status = Status::NotFound, .value = {}, .error = u"no entry"_s};
        co_return Result{.status = Status::Ok, .value = {}, .error = {}};
    }

    Status readStatus = Status::Ok;
    Status writeStatus = Status::Ok;
    // Keyed by entry name; the tests seed and inspect the "token" entry.
    std::map<QString, QString> secrets;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields empty bytes, so a missing file never appears to contain
    // the token.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTokenStore : public QObject {
    Q_OBJECT

private slots:
    void openChoosesTheStore_data();
    void openChoosesTheStore();
    void tokenStaysOutOfTheLocalFile();
    void stateChangesBeforeTheWrite();
    void failedWriteSurfacesFromSet();
    void fallbackUsesTheLocalKey();
};

// Each row scripts the backend statuses and seeds each store with a token or nothing. It then
// states the expected store type, the token reported (empty meaning none) and whether the plain
// preference key is still there afterwards.
void TestTokenStore::openChoosesTheStore_data()
{
    QTest::addColumn<Status>("readStatus");
    QTest::addColumn<Status>("writeStatus");
    QTest::addColumn<QString>("inCredentialStore"); // empty: none
    QTest::addColumn<QString>("inLocalStore"); // empty: none
    QTest::addColumn<bool>("usesCredentialStore");
    QTest::addColumn<QString>("expectedToken"); // empty: none
    QTest::addColumn<bool>("localKeyRemains");

    QTest::newRow("credential store holds it") << Status::Ok << Status::Ok << u"k-token"_s << QString() << true
                                               << u"k-token"_s << false;
    QTest::newRow("credential store wins over a stale local key")
        << Status::Ok << Status::Ok << u"k-token"_s << u"old-token"_s << true << u"k-token"_s << false;
    QTest::newRow("nothing stored") << Status::Ok << Status::Ok << QString() << QString() << true << QString()
                                    << false;
    // A token found only in preferences is expected to move: the credential store is chosen and
    // the preference key is gone.
    QTest::newRow("local key moves in") << Status::Ok << Status::Ok << QString() << u"l-token"_s << true
                                        << u"l-token"_s << false;
    // When the backend refuses the write, the fallback store is expected and the local token stays
    // in preferences.
    QTest::newRow("move refused keeps the local key")
        << Status::Ok << Status::Failed << QString() << u"l-token"_s << false << u"l-token"_s << true;
    QTest::newRow("no credential store") << Status::Unavailable << Status::Ok << QString() << u"l-token"_s << false
                                         << u"l-token"_s << true;
    // Denied yields the credential store with no token, although both stores hold one, and the
    // local key is left in place.
    QTest::newRow("access denied signs out") << Status::Denied << Status::Ok << u"k-token"_s << u"l-token"_s
                                             << true << QString() << true;
}

void TestTokenStore::openChoosesTheStore()
{
    QFETCH(Status, readStatus);
    QFETCH(Status, writeStatus);
    QFETCH(QString, inCredentialStore);
    QFETCH(QString, inLocalStore);
    QFETCH(bool, usesCredentialStore);
    QFETCH(QString, expectedToken);
    QFETCH(bool, localKeyRemains);

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::open(dir.path());
    auto backend = std::make_shared<FakeSecretBackend>();
    backend->readStatus = readStatus;
    backend->writeStatus = writeStatus;
    // An empty column seeds nothing into that store.
    if (!inCredentialStore.isEmpty())
        backend->secrets[u"token"_s] = inCredentialStore;
    if (!inLocalStore.isEmpty())
        QVERIFY(preferences->setString(u"token"_s, inLocalStore));

    // await runs the event loop until the coroutine ends; a thrown exception lands in error
    // instead of value.
    const auto opened = await(openTokenStore(preferences, backend));
    QVERIFY(!opened.error);
    const std::shared_ptr<TokenStore> store = *opened.value;

    // The concrete type shows which store openTokenStore chose; dynamic_cast gives null for any
    // other TokenStore.
    QCOMPARE(dynamic_cast<CredentialTokenStore*>(store.get()) != nullptr, usesCredentialStore);
    QCOMPARE(store->token().value_or(QString()), expectedToken);
    // Checked apart from the value, because value_or turns both "no token" and an empty token into
    // an empty string.
    QCOMPARE(store->token().has_value(), !expectedToken.isEmpty());
    QCOMPARE(preferences->contains(u"token"_s), localKeyRemains);
    // Only a credential store that read successfully and reports a token must also hold that token
    // in the backend; the Denied row is excluded.
    if (usesCredentialStore && !expectedToken.isEmpty() && readStatus == Status::Ok)
        QCOMPARE(backend->secrets[u"token"_s], expectedToken);
}

void TestTokenStore::tokenStaysOutOfTheLocalFile()
{
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::open(dir.path());
    QVERIFY(preferences->setBool(u"sound_enabled"_s, true));
    auto backend = std::make_shared<FakeSecretBackend>();
    const auto store = await(openTokenStore(preferences, backend)).value.value();
    // The overrides make the container use this preference store and this token store instead of
    // building its own.
    state::Container container({sharedPreferencesProvider.overrideWithValue(preferences),
        tokenStoreProvider.overrideWithValue(store)});
    // Installed before the token is set, so every tandrel.* line written during set, reopen and
    // clear is searched at the end.
    testing::LogCapture log;

    const auto tokens = container.notifier(authTokenProvider);
    QVERIFY(!container.read(authTokenProvider));
    QVERIFY(!await(tokens->set(u"s3cr3t-bearer"_s)).error);

    QCOMPARE(container.read(authTokenProvider), u"s3cr3t-bearer"_s);
    QCOMPARE(backend->secrets[u"token"_s], u"s3cr3t-bearer"_s);
    QVERIFY(!fileBytes(preferences->filePath()).contains("s3cr3t-bearer"));
    QVERIFY(!preferences->contains(u"token"_s));

    // A new run finds it again.
    const auto reopened = await(openTokenStore(preferences, backend)).value.value();
    QCOMPARE(reopened->token(), u"s3cr3t-bearer"_s);
    // After reset the container is expected to rebuild the value and find the stored token again.
    container.reset(authTokenProvider);
    QCOMPARE(container.read(authTokenProvider), u"s3cr3t-bearer"_s);

    QVERIFY(!await(container.notifier(authTokenProvider)->clear()).error);
    QVERIFY(!container.read(authTokenProvider));
    // clear must remove the backend entry, not just the in-memory value.
    QVERIFY(backend->secrets.empty());

    // The prefix "s3cr3t" is searched rather than the whole token, so a line holding a cut-off
    // token also fails; the offending line is printed.
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(u"s3cr3t"_s), qPrintable(line));
}

void TestTokenStore::stateChangesBeforeTheWrite()
{
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::open(dir.path());
    auto backend = std::make_shared<FakeSecretBackend>();
    state::Container container({sharedPreferencesProvider.overrideWithValue(preferences),
        tokenStoreProvider.overrideWithValue(std::make_shared<CredentialTokenStore>(backend, std::nullopt))});
    const auto tokens = container.notifier(authTokenProvider);
    QList<std::optional<QString>> seen;
    // The listener receives the previous and next values; only the next ones are collected for the
    // final check.
    auto subscription = container.listen(authTokenProvider,
        [&](const std::optional<QString>&, const std::optional<QString>& next) { seen.append(next); });

    // The task is held unawaited: the backend's 5 ms sleep keeps its map empty while the container
    // already reads "t1".
    auto setting = tokens->set(u"t1"_s);
    QCOMPARE(container.read(authTokenProvider), u"t1"_s);
    QVERIFY(backend->secrets.empty());
    QVERIFY(!await(std::move(setting)).error);
    QCOMPARE(backend->secrets[u"token"_s], u"t1"_s);

    // Until this task is awaited, the entry written by the previous set is still in the backend,
    // as the size check shows.
    auto clearing = tokens->clear();
    QVERIFY(!container.read(authTokenProvider));
    QCOMPARE(backend->secrets.size(), size_t(1));
    QVERIFY(!await(std::move(clearing)).error);
    QVERIFY(backend->secrets.empty());

    // Exactly one notification per change, in order of the calls.
    QCOMPARE(seen, (QList<std::optional<QString>>{u"t1"_s, std::nullopt}));
}

void TestTokenStore::failedWriteSurfacesFromSet()
{
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::open(dir.path());
    auto backend = std::make_shared<FakeSecretBackend>();
    backend->writeStatus = Status::Failed;
    state::Container container({sharedPreferencesProvider.overrideWithValue(preferences),
        tokenStoreProvider.overrideWithValue(std::make_shared<CredentialTokenStore>(backend, std::nullopt))});

    // With writeStatus Failed, set's task must end with TokenStoreError rather than complete
    // quietly.
    const auto outcome = await(container.notifier(authTokenProvider)->set(u"t1"_s));
    QVERIFY(errorAs<TokenStoreError>(outcome));
    // The in-memory state keeps the new token despite the failed write, and nothing falls back
    // into preferences.
    QCOMPARE(container.read(authTokenProvider), u"t1"_s);
    QVERIFY(!preferences->contains(u"token"_s));
}

void TestTokenStore::fallbackUsesTheLocalKey()
{
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::open(dir.path());
    QVERIFY(preferences->setString(u"token"_s, QString()));
    // Without a tokenStoreProvider override, the container works on preferences alone.
    state::Container container({sharedPreferencesProvider.overrideWithValue(preferences)});

    // A stored empty token reads as such: signed out, though present.
    QCOMPARE(container.read(authTokenProvider), QString());
    QVERIFY(!await(container.notifier(authTokenProvider)->set(u"t2"_s)).error);
    // A second PreferenceStore opened on the same directory shows what reached the file, not only
    // what one instance holds in memory.
    QCOMPARE(PreferenceStore::open(dir.path())->getString(u"token"_s), u"t2"_s);
    QVERIFY(!await(container.notifier(authTokenProvider)->clear()).error);
    QVERIFY(!PreferenceStore::open(dir.path())->contains(u"token"_s));
}

QTEST_GUILESS_MAIN(TestTokenStore)
#include "tst_token_store.moc"
