#include "core/services/home_widget_service.h"
#include "core/storage.h"
#include "data/repositories/todo_cache_repository.h"
#include "support/await.h"
#include "support/log_capture.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tandrel;
using tandrel::testing::await;
using tandrel::testing::LogCapture;

namespace {

// A full bundle whose user has a password. It also has an item with null subtasks, a reward item,
// a reward pool and a time with an offset. The password lets the tests check both that saving
// drops it and that cached text still holding it loads.
const QByteArray kBundleJson = R"({"user": {"id": 2, "name": "amy", "password": "hunter2",
    "createTime": "2024-05-01T08:00:00Z", "focusItemId": 7, "lastFocusTime": "2024-05-02T08:00:00Z",
    "points": 1250, "tips": [{"content": "先做", "confirmation": "好"}]},
    "items": [{"id": 7, "name": "写报告", "subtasks": null}, {"id": 8, "subtasks": [{"content": "a"}]}],
    "rewardItems": [{"name": "奶茶", "id": 1, "level": 2, "owner": 2}],
    "rewardPools": [{"id": 1, "rewards": ["奶茶"], "owner": 2}], "time": "2024-05-03T12:00:00+08:00"})";

// Members are built in declaration order: the temporary folder exists before PreferenceStore::open
// gets its path, and the cache is built after the store it shares. Destruction runs in reverse, so
// the folder goes last.
struct CacheFixture {
    CacheFixture()
        : preferences(PreferenceStore::open(dir.path())),
          cache(preferences, std::make_shared<HomeWidgetService>())
    {
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences;
    TodoCacheRepository cache;
};

} // namespace

class TestTodoCacheRepository : public QObject {
    Q_OBJECT

private slots:
    void savedBundleLoadsBack()
    {
        CacheFixture fixture;
        const MyDataResponse bundle = MyDataResponse::fromJson(QJsonDocument::fromJson(kBundleJson).object());
        // await runs the coroutine to completion; a null error means the save reported success.
        QVERIFY(!await(fixture.cache.save(bundle)).error);

        // Reads the raw text the cache wrote; dereferencing relies on save having set the key.
        const QString stored = *fixture.preferences->getString(u"todo_data"_s);
        QVERIFY(!stored.contains(u"password"_s));
        QVERIFY(!stored.contains(u"hunter2"_s));

        const std::optional<MyDataResponse> loaded = fixture.cache.load();
        QVERIFY(loaded);
        QCOMPARE(loaded->items(), bundle.items());
        QCOMPARE(loaded->rewardItems(), bundle.rewardItems());
        QCOMPARE(loaded->rewardPools(), bundle.rewardPools());
        QCOMPARE(loaded->time(), bundle.time());
        // The password comes back as an empty string, while the tips round-trip unchanged.
        QCOMPARE(loaded->user()->password(), QString());
        QCOMPARE(loaded->user()->tips(), bundle.user()->tips());
        // Comparing the serialized forms checks every field at once, including those not compared
        // one by one above.
        QCOMPARE(loaded->toJson().serialize(), bundle.toJson().serialize());

        // After remove the key is gone, and load answers as it does for an entry never written.
        QVERIFY(!await(fixture.cache.remove()).error);
        QVERIFY(!fixture.preferences->contains(u"todo_data"_s));
        QVERIFY(!fixture.cache.load());
    }

    void storedEntries_data()
    {
        QTest::addColumn<QString>("entry"); // "<absent>" for no key at all
        QTest::addColumn<QString>("expected"); // "null", "empty" or the user's name
        QTest::addColumn<QString>("diagnostic"); // empty: no line

        QTest::newRow("absent") << u"<absent>"_s << u"null"_s << QString();
        QTest::newRow("empty text") << QString() << u"null"_s << QString();
        QTest::newRow("json array") << u"[1, 2]"_s << u"null"_s << QString();
        QTest::newRow("json text") << u"\"bundle\""_s << u"null"_s << QString();
        // Only text that is not JSON logs a load error; empty text, an array or a bare JSON string
        // give no bundle and no line.
        QTest::newRow("not json") << u"{oops"_s << u"null"_s << u"Error loading from local storage: "_s;
        // Valid JSON with an unreadable time gives an empty bundle with no user and no items,
        // rather than no bundle, and logs one parse line.
        QTest::newRow("time not a date") << u"{\"items\": [{\"id\": 1}], \"time\": \"later\"}"_s << u"empty"_s
                                         << u"Error parsing MyDataResponse: "_s;
        // Stored text that still holds the password field loads normally and is not rejected.
        QTest::newRow("cached user with password") << QString::fromUtf8(kBundleJson) << u"amy"_s << QString();
    }

    void storedEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, expected);
        QFETCH(QString, diagnostic);

        CacheFixture fixture;
        // The "<absent>" row writes nothing, so load sees no key; the empty-text row writes the
        // key with empty text.
        if (entry != "<absent>"_L1)
            QVERIFY(fixture.preferences->setString(u"todo_data"_s, entry));
        // Capturing starts after the setup write, so only lines from load are counted.
        LogCapture log;

        const std::optional<MyDataResponse> loaded = fixture.cache.load();
        if (expected == "null"_L1)
            QVERIFY(!loaded);
        else if (expected == "empty"_L1)
            QVERIFY(loaded && !loaded->user() && loaded->items().isEmpty());
        else
            QCOMPARE(loaded->user()->name(), expected);

        // startsWith is used because the rest of the line carries the underlying error text.
        QCOMPARE(log.lines().size(), diagnostic.isEmpty() ? 0 : 1);
        if (!diagnostic.isEmpty())
            QVERIFY2(log.lines().first().startsWith(diagnostic), qPrintable(log.lines().first()));
    }

    void failedSaveIsLoggedAndSwallowed()
    {
        CacheFixture fixture;
        const MyDataResponse bundle = MyDataResponse::fromJson(QJsonDocument::fromJson(kBundleJson).object());
        QVERIFY(!await(fixture.cache.save(bundle)).error);
        // The store's folder disappears under it, so the next write fails.
        QVERIFY(QDir(fixture.dir.path()).removeRecursively());
        LogCapture log;

        // The save still resolves without error even though the write fails; the failure shows
        // only as one log line.
        QVERIFY(!await(fixture.cache.save(MyDataResponse({.time = QDateTime::currentDateTime()}))).error);
        QCOMPARE(log.linesStartingWith(u"Error saving to local storage: "_s).size(), 1);
        // The failed save did not replace the earlier bundle: load still returns its items.
        QCOMPARE(fixture.cache.load()->items(), bundle.items());
    }

    void homeWidgetFeedDoesNothing()
    {
        CacheFixture fixture;
        // The update completes without error and leaves the cache key unset.
        QVERIFY(!await(fixture.cache.updateHomeWidget({Todo({.id = 1})})).error);
        QCOMPARE(fixture.preferences->contains(u"todo_data"_s), false);
    }
};

// The test class is declared in this .cpp file, so its moc output is included after the main
// macro.
QTEST_GUILESS_MAIN(TestTodoCacheRepository)
#include "tst_todo_cache_repository.moc"
