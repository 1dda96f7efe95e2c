/*
 * For every asset SoundService names, checks the file under TANDREL_SOUND_DIR by its header bytes
 * and size, then prepares it through a QtAudioBackend player and disposes it. Another test expects
 * AudioError when preparing a missing file and when playing after dispose.
 */
#include "core/services/qt_audio_backend.h"
#include "core/services/sound_service.h"

#include "support/await.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

// The sound files the service plays are all there, in the format their names promise, and Qt Multimedia
// can open each of them. Nothing is played.
class TestSoundAssets : public QObject {
    Q_OBJECT

private slots:
    void everySoundIsThere_data()
    {
        QTest::addColumn<QString>("asset");
        const QStringList assets = SoundService::shortSounds + SoundService::longSounds + QStringList {SoundService::boomSound};
        for (const QString& asset : assets)
            QTest::newRow(qPrintable(asset)) << asset;
    }

    void everySoundIsThere()
    {
        QFETCH(QString, asset);
        QFile file(QDir(QStringLiteral(TANDREL_SOUND_DIR)).filePath(asset));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        // Twelve bytes are enough to check "RIFF" at the start and "WAVE" at offset 8.
        const QByteArray head = file.read(12);
        QCOMPARE(head.size(), 12);
        if (asset.endsWith(u".wav"))
            QVERIFY(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE");
        else
            QVERIFY(head.startsWith("ID3") || (quint8(head.at(0)) == 0xFF && (quint8(head.at(1)) & 0xE0) == 0xE0));
        // Short effects: a few seconds at most, and the whole set stays small.
        QVERIFY(file.size() < 100 * 1024);

        // The trailing slash makes relative asset paths resolve inside the sound directory.
        QtAudioBackend backend(QUrl::fromLocalFile(QStringLiteral(TANDREL_SOUND_DIR "/")));
        const std::shared_ptr<AudioPlayer> player = backend.createPlayer();
        player->setReleaseModeStop();
        const Outcome<void> loaded = await(player->prepare(asset));
        // rethrow reports the load error itself before done is checked.
        loaded.rethrow();
        QVERIFY(loaded.done);
        player->dispose();
    }

    void aMissingSoundFailsToLoad()
    {
        QtAudioBackend backend(QUrl::fromLocalFile(QStringLiteral(TANDREL_SOUND_DIR "/")));
        const std::shared_ptr<AudioPlayer> player = backend.createPlayer();
        const Outcome<void> loaded = await(player->prepare(u"short/10.mp3"_s));
        QVERIFY(errorAs<AudioError>(loaded));
        player->dispose();
        // After dispose even an existing asset fails to play with AudioError.
        QVERIFY(errorAs<AudioError>(await(player->play(u"short/0.mp3"_s, std::nullopt))));
    }
};

QTEST_GUILESS_MAIN(TestSoundAssets)
#include "tst_sound_assets.moc"
