#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tandrel {

// A failure of the audio layer, described by the player.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A media player for one sound at a time. Assets are paths below the application's sound folder
// ("short/0.mp3"). Every operation may throw AudioError.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // After a playback ends the player stops and keeps its source and resources, ready for the next play.
    virtual void setReleaseModeStop() = 0;
    // Loads the asset, unless it is already loaded; completes once it can be played without delay.
    virtual QCoro::Task<> prepare(QString asset) = 0;
    // Plays the asset from its start, at `volume` (0 to 1) or the player's default volume; completes once
    // the playback has started.
    virtual QCoro::Task<> play(QString asset, std::optional<double> volume) = 0;
    // Ends the playback, if any; the source stays loaded.
    virtual void stop() = 0;
    // Lets go of the player's resources; it cannot play again.
    virtual void dispose() = 0;
    // Called each time a playback reaches its end by itself.
    virtual void setOnCompleted(std::function<void()> onCompleted) = 0;
};

// Makes the media players.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::shared_ptr<AudioPlayer> createPlayer() = 0;
};

// Players of one asset, so that several playbacks of it can overlap. A start takes an idle player, or a new
// one when none is idle; a player whose playback ends or is stopped waits for the next start while fewer
// than `maxIdle` are waiting, and is released otherwise. Everything runs on the UI thread and a player
// changes hands only between awaits, so no lock is needed.
class AudioPool : public std::enable_shared_from_this<AudioPool> {
public:
    using PlaybackId = quint64;

    // Prepares `prepared` players on `asset`; throws when the asset cannot be loaded.
    static QCoro::Task<std::shared_ptr<AudioPool>> create(std::shared_ptr<AudioBackend> backend, QString asset,
                                                           int prepared, int maxIdle);

    // Starts one playback; completes once it has started. The playback ends by itself or through stop().
    QCoro::Task<PlaybackId> start(double volume);
    void stop(PlaybackId playback);
    // Disposes every player, idle or playing.
    QCoro::Task<> dispose();

private:
    AudioPool(std::shared_ptr<AudioBackend> backend, QString asset, int maxIdle);

    std::shared_ptr<AudioPlayer> newPlayer();
    void release(PlaybackId playback);

    std::shared_ptr<AudioBackend> m_backend;
    QString m_asset;
    int m_maxIdle;
    QList<std::shared_ptr<AudioPlayer>> m_idle;
    QHash<PlaybackId, std::shared_ptr<AudioPlayer>> m_playing;
    PlaybackId m_nextPlayback = 1;
    bool m_disposed = false;
};

} // namespace tandrel
