/*
 * Tests PreferenceStore, a key-value store opened on a folder and saved there as preferences.json.
 * Every test uses its own QTemporaryDir, so no files are shared between tests. Values are written
 * with setString, setInt or setBool, each of which reports success. They are then checked after
 * reopening the folder, which proves they reached the disk. The tests also cover typed reads that
 * return nullopt for a missing key or another type, owner-only permissions, a single file left
 * after many writes, the earlier value kept when a write fails, and an unparseable file moved
 * aside.
 */
#include "core/storage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;

class TestStorage : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a kind and a value, and the test below runs once per row. The rows cover
    // non-ASCII text with an emoji, the empty string, an integer too large for 32 bits, a negative
    // integer and both booleans.
    void valuesSurviveAReopen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << "text" << QVariant(QStringLiteral("把卡住的任务拆成眼前这一步 👏"));
        QTest::newRow("empty text") << "text" << QVariant(QString());
        QTest::newRow("integer") << "int" << QVariant(qint64(1765000000123));
        QTest::newRow("negative integer") << "int" << QVariant(qint64(-7));
        QTest::newRow("true") << "bool" << QVariant(true);
        QTest::newRow("false") << "bool" << QVariant(false);
    }

    void valuesSurviveAReopen()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        {
            // The inner block destroys this store before the folder is reopened below.
            auto store = PreferenceStore::open(dir.path());
            QVERIFY(store);
            bool written = false;
            if (kind == "text")
                written = store->setString(QStringLiteral("key"), value.toString());
            else if (kind == "int")
                written = store->setInt(QStringLiteral("key"), value.toLongLong());
            else
                written = store->setBool(QStringLiteral("key"), value.toBool());
            QVERIFY(written);
        }
        auto reopened = PreferenceStore::open(dir.path());
        QVERIFY(reopened->contains(QStringLiteral("key")));
        if (kind == "text") {
            QCOMPARE(reopened->getString(QStringLiteral("key")), value.toString());
            // Reads are typed: a value stored as text comes back as nullopt through getInt rather
            // than being converted. Each kind checks one other getter the same way.
            QCOMPARE(reopened->getInt(QStringLiteral("key")), std::nullopt);
        } else if (kind == "int") {
            QCOMPARE(reopened->getInt(QStringLiteral("key")), value.toLongLong());
            QCOMPARE(reopened->getBool(QStringLiteral("key")), std::nullopt);
        } else {
            QCOMPARE(reopened->getBool(QStringLiteral("key")), value.toBool());
            QCOMPARE(reopened->getString(QStringLiteral("key")), std::nullopt);
        }
    }

    void absentAndRemovedKeysReadAsNotSet()
    {
        QTemporaryDir dir;
        auto store = PreferenceStore::open(dir.path());
        QVERIFY(!store->contains(QStringLiteral("token")));
        QCOMPARE(store->getString(QStringLiteral("token")), std::nullopt);
        QVERIFY(store->setString(QStringLiteral("token"), QStringLiteral("abc")));
        // Removing an existing key returns true. The fresh open on the next lines confirms the
        // removal was written to disk.
        QVERIFY(store->remove(QStringLiteral("token")));
        QVERIFY(!store->contains(QStringLiteral("token")));
        QVERIFY(!PreferenceStore::open(dir.path())->contains(QStringLiteral("token")));
    }

    void fileIsReadableOnlyByItsOwner()
    {
        QTemporaryDir dir;
        auto store = PreferenceStore::open(dir.path() + QStringLiteral("/profile"));
        QVERIFY(store->setBool(QStringLiteral("sound_enabled"), true));
        const auto permissions = QFile::permissions(store->filePath());
        // Qt also reports the ReadUser and WriteUser bits for the current user, who owns the file
        // here. Masking them out must leave exactly owner read and write, with no group, other or
        // execute bits.
        QCOMPARE(permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const auto folder = QFile::permissions(dir.path() + QStringLiteral("/profile"));
        QVERIFY(!(folder & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
    }

    void replacingLeavesOneWholeFileBehind()
    {
        QTemporaryDir dir;
        auto store = PreferenceStore::open(dir.path());
        for (int i = 0; i < 20; ++i)
            QVERIFY(store->setInt(QStringLiteral("focus_session_accum_ms"), i));
        // Twenty replacements leave only preferences.json in the folder, with no extra files. The
        // last value written, 19, is the one read back.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("preferences.json")}));
        QCOMPARE(PreferenceStore::open(dir.path())->getInt(QStringLiteral("focus_session_accum_ms")), 19);
    }

    void failedWriteKeepsTheEarlierValue()
    {
        QTemporaryDir dir;
        auto store = PreferenceStore::open(dir.path());
        QVERIFY(store->setString(QStringLiteral("token"), QStringLiteral("old")));
        // A folder where the file should be makes every write fail, even for root.
        QVERIFY(QFile::remove(store->filePath()));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("preferences.json")));
        QVERIFY(!store->setString(QStringLiteral("token"), QStringLiteral("new")));
        QCOMPARE(store->getString(QStringLiteral("token")), QStringLiteral("old"));
    }

    void unreadableFileIsSetAsideNotOverwritten()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("preferences.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The closing brace is left out, so the JSON cannot be parsed. Opening still succeeds with
        // an empty store, and the bad file is renamed with an .unreadable suffix instead of being
        // overwritten.
        file.write("{\"token\": \"abc\"");
        file.close();
        auto store = PreferenceStore::open(dir.path());
        QVERIFY(store);
        QVERIFY(!store->contains(QStringLiteral("token")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("preferences.json.unreadable"))));
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
