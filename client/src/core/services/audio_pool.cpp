/*
 * Keeps players of one asset. create() fills m_idle with prepared players. start() takes an idle
 * player, or makes a new one, and files it in m_playing under a fresh id. The player's completion
 * callback or stop() then calls release(), which puts the player back in m_idle up to m_maxIdle or
 * disposes it. dispose() sets m_disposed, so later starts throw and released players are disposed.
 */
#include "core/services/audio_pool.h"

namespace tandrel {

AudioPool::AudioPool(std::shared_ptr<AudioBackend> backend, QString asset, int maxIdle)
    : m_backend(std::move(backend)), m_asset(std::move(asset)), m_maxIdle(maxIdle)
{
}

QCoro::Task<std::shared_ptr<AudioPool>> AudioPool::create(std::shared_ptr<AudioBackend> backend, QString asset,
                                                          int prepared, int maxIdle)
{
    // Built with new rather than make_shared because the constructor is private.
    std::shared_ptr<AudioPool> pool(new AudioPool(std::move(backend), std::move(asset), maxIdle));
    try {
        for (int i = 0; i < prepared; ++i) {
            const std::shared_ptr<AudioPlayer> player = pool->newPlayer();
            // Appended before prepare, so the catch below also disposes this player if its own
            // prepare throws.
            pool->m_idle.append(player);
            co_await player->prepare(pool->m_asset);
        }
    } catch (...) {
        for (const std::shared_ptr<AudioPlayer>& player : std::as_const(pool->m_idle))
            player->dispose();
        throw;
    }
    co_return pool;
}

std::shared_ptr<AudioPlayer> AudioPool::newPlayer()
{
    std::shared_ptr<AudioPlayer> player = m_backend->createPlayer();
    player->setReleaseModeStop();
    return player;
}

QCoro::Task<AudioPool::PlaybackId> AudioPool::start(double volume)
{
    // Keeps the pool alive across the await even if the caller drops its last reference meanwhile.
    const std::shared_ptr<AudioPool> self = shared_from_this();
    if (m_disposed)
        throw AudioError("the pool was disposed");
    std::shared_ptr<AudioPlayer> player = m_idle.isEmpty() ? newPlayer() : m_idle.takeLast();
    // Ids start at 1 and only grow, so a stale id from an earlier playback finds nothing in
    // m_playing.
    const PlaybackId playback = m_nextPlayback++;
    m_playing.insert(playback, player);
    const std::weak_ptr<AudioPool> pool = self;
    // A weak pointer, so the player's callback does not keep the pool alive; once the pool is
    // gone, the callback does nothing.
    player->setOnCompleted([pool, playback] {
        if (const std::shared_ptr<AudioPool> owner = pool.lock())
            owner->release(playback);
    });
    try {
        co_await player->play(m_asset, volume);
    } catch (...) {
        // A player that failed to start is not trusted again.
        m_playing.remove(playback);
        player->dispose();
        throw;
    }
    co_return playback;
}

void AudioPool::stop(PlaybackId playback)
{
    if (const std::shared_ptr<AudioPlayer> player = m_playing.value(playback)) {
        player->stop();
        release(playback);
    }
}

void AudioPool::release(PlaybackId playback)
{
    const std::shared_ptr<AudioPlayer> player = m_playing.take(playback);
    if (!player)
        return;
    // Cleared so that a later completion of this player cannot release the same id again.
    player->setOnCompleted({});
    if (!m_disposed && m_idle.size() < m_maxIdle)
        m_idle.append(player);
    else
        player->dispose();
}

QCoro::Task<> AudioPool::dispose()
{
    m_disposed = true;
    // Both containers are emptied before any player is disposed, so a release() triggered
    // meanwhile finds no entry.
    const QList<std::shared_ptr<AudioPlayer>> idle = std::exchange(m_idle, {});
    const QHash<PlaybackId, std::shared_ptr<AudioPlayer>> playing = std::exchange(m_playing, {});
    for (const std::shared_ptr<AudioPlayer>& player : idle)
        player->dispose();
    for (const std::shared_ptr<AudioPlayer>& player : playing) {
        player->setOnCompleted({});
        player->dispose();
    }
    co_return;
}

} // namespace tandrel
