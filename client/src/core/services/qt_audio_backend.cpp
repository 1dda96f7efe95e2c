#include "core/services/qt_audio_backend.h"

#include <QAudioOutput>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QMediaPlayer>

#include <chrono>

using namespace std::chrono_literals;

namespace tandrel {

namespace {

// Longer than any of our short files takes to open, short enough not to hold a sound back for good.
constexpr std::chrono::milliseconds loadTimeout = 5s;
// The player is polled while it loads: an awaited status signal that fires twice before the first is handled
// resumes the waiting coroutine a second time, after it has moved on.
constexpr std::chrono::milliseconds loadPoll = 15ms;

bool isReady(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        return true;
    default:
        return false;
    }
}

class QtAudioPlayer final : public AudioPlayer, public std::enable_shared_from_this<QtAudioPlayer> {
public:
    explicit QtAudioPlayer(QUrl soundFolder) : m_soundFolder(std::move(soundFolder))
    {
        m_player->setAudioOutput(m_output.get());
        QObject::connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, m_player.get(),
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia && m_onCompleted)
                                 m_onCompleted();
                         });
    }

    void setReleaseModeStop() override
    {
        requireLive();
        m_player->setLoops(QMediaPlayer::Once);
    }

    QCoro::Task<> prepare(QString asset) override
    {
        const std::shared_ptr<QtAudioPlayer> self = shared_from_this();
        requireLive();
        if (asset == m_asset && isReady(m_player->mediaStatus()))
            co_return;
        if (asset == m_asset)
            m_player->setSource(QUrl()); // the same address again would not be reloaded
        m_asset = asset;
        m_player->setSource(m_soundFolder.resolved(QUrl(asset)));
        const QDeadlineTimer deadline(loadTimeout);
        while (!m_disposed && m_player->mediaStatus() == QMediaPlayer::LoadingMedia) {
            if (deadline.hasExpired())
                throw AudioError("loading " + asset.toStdString() + " timed out");
            co_await QCoro::sleepFor(loadPoll);
        }
        requireLive();
        if (!isReady(m_player->mediaStatus()))
            throw AudioError(m_player->errorString().isEmpty() ? "cannot load " + asset.toStdString()
                                                                 : m_player->errorString().toStdString());
    }

    QCoro::Task<> play(QString asset, std::optional<double> volume) override
    {
        const std::shared_ptr<QtAudioPlayer> self = shared_from_this();
        co_await prepare(asset);
        m_output->setVolume(float(volume.value_or(1.0)));
        if (m_player->position() != 0)
            m_player->setPosition(0);
        m_player->play();
        if (m_player->error() != QMediaPlayer::NoError)
            throw AudioError(m_player->errorString().toStdString());
        if (m_player->playbackState() != QMediaPlayer::PlayingState)
            throw AudioError("playback of " + asset.toStdString() + " did not start");
    }

    void stop() override
    {
        if (!m_disposed)
            m_player->stop();
    }

    void dispose() override
    {
        if (m_disposed)
            return;
        m_disposed = true;
        m_onCompleted = nullptr;
        m_player->stop();
        // Frees the decoder; a load still waiting sees the status change and gives up.
        m_player->setSource(QUrl());
    }

    void setOnCompleted(std::function<void()> onCompleted) override { m_onCompleted = std::move(onCompleted); }

private:
    void requireLive() const
    {
        if (m_disposed)
            throw AudioError("the player was disposed");
    }

    QUrl m_soundFolder;
    // The output outlives the player that plays into it.
    std::unique_ptr<QAudioOutput> m_output = std::make_unique<QAudioOutput>();
    std::unique_ptr<QMediaPlayer> m_player = std::make_unique<QMediaPlayer>();
    QString m_asset;
    std::function<void()> m_onCompleted;
    bool m_disposed = false;
};

} // namespace

QtAudioBackend::QtAudioBackend(QUrl soundFolder) : m_soundFolder(std::move(soundFolder))
{
}

std::shared_ptr<AudioPlayer> QtAudioBackend::createPlayer()
{
    return std::make_shared<QtAudioPlayer>(m_soundFolder);
}

} // namespace tandrel
