/*
 * Plays feedback sounds. A completion sound picks a random asset, plays it on its own lazily made
 * fallback player, then asks for a vibration. The boom plays from an AudioPool that init()
 * prepares, and uses its own fallback player when the pool is missing or fails. Each boom opens a
 * lead window that completion sounds wait out first. All callers of init() share one future.
 * dispose() bumps m_generation, so a running initialisation discards its work, and it empties
 * every player slot for a fresh start.
 */
#include "core/services/sound_service.h"

#include "core/services/qt_audio_backend.h"
#include "core/services/services_logging.h"
#include "core/state/container.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QPromise>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tandrel {

namespace {

constexpr auto boomLeadWindow = 100ms;
constexpr int boomPoolPrepared = 1;
// Up to four idle boom players stay ready, so overlapping booms can reuse players instead of
// creating new ones.
constexpr int boomPoolMaxIdle = 4;
constexpr auto stepVibration = 500ms;
constexpr auto taskVibration = 1500ms;

void logFailure(const QString& prefix, const std::exception& error)
{
    qCDebug(lcFeedback).noquote() << prefix + QString::fromUtf8(error.what());
}

QCoro::Task<> sleepPrecisely(std::chrono::steady_clock::duration duration)
{
    // A coarse timer may fire up to 5 % early, which would let a sound start inside the boom window.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    // Rounded up, so a wait of 1.2 ms becomes 2 ms rather than 1 ms.
    timer.start(std::chrono::ceil<std::chrono::milliseconds>(duration));
    co_await timer;
}

} // namespace

const QStringList SoundService::shortSounds {u"short/0.mp3"_s, u"short/1.mp3"_s, u"short/2.mp3"_s, u"short/3.wav"_s,
                                             u"short/4.wav"_s, u"short/5.mp3"_s, u"short/6.mp3"_s, u"short/7.mp3"_s,
                                             u"short/8.mp3"_s, u"short/9.mp3"_s};
const QStringList SoundService::longSounds {u"long/0.mp3"_s, u"long/1.mp3"_s, u"long/2.wav"_s};
const QString SoundService::boomSound = u"boom.wav"_s;

SoundService::Timing SoundService::Timing::system()
{
    return {[] { return std::chrono::steady_clock::now(); }, &sleepPrecisely};
}

SoundService::SoundService(std::shared_ptr<VibrationService> vibration, PreferenceReader soundEnabled,
                           std::shared_ptr<QRandomGenerator> random, std::shared_ptr<AudioBackend> audio,
                           Timing timing)
    : m_vibration(std::move(vibration))
    , m_soundEnabled(std::move(soundEnabled))
    , m_random(std::move(random))
    , m_audio(std::move(audio))
    , m_timing(std::move(timing))
{
}

QCoro::Task<> SoundService::init()
{
    const std::shared_ptr<SoundService> self = shared_from_this();
    if (!m_initialization) {
        // A promise rather than the task itself, so any number of callers can await one QFuture;
        // the shared pointer keeps the promise alive in the continuation until it finishes.
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        m_initialization = promise->future();
        // The task is started here and not awaited; the promise finishes when it completes.
        _initialize(m_generation).then([promise] { promise->finish(); });
    }
    // Copied to a local because dispose() may reset m_initialization while this call waits.
    const QFuture<void> initialization = *m_initialization;
    co_await initialization;
}

QCoro::Task<> SoundService::_initialize(quint64 generation)
{
    // Holds the service alive across the awaits below even if its last owner lets go meanwhile.
    const std::shared_ptr<SoundService> self = shared_from_this();
    try {
        std::shared_ptr<AudioPool> pool =
            co_await AudioPool::create(m_audio, boomSound, boomPoolPrepared, boomPoolMaxIdle);
        // A dispose() during pool creation bumped m_generation, so the new pool is disposed rather
        // than stored.
        if (generation != m_generation) {
            co_await pool->dispose();
            co_return;
        }
        m_boomPool = std::move(pool);
        co_await _warmUpPool();
    } catch (const std::exception& error) {
        logFailure(u"SoundService pool init failed (%1): "_s.arg(boomSound), error);
    }
    // After a dispose, the fallback players are not created either, since that would refill slots
    // dispose() just emptied.
    if (generation != m_generation)
        co_return;
    _prepareFallbackPlayer(*_fallbackBoomPlayer());
    _prepareFallbackPlayer(*_fallbackShortPlayer());
    _prepareFallbackPlayer(*_fallbackLongPlayer());
}

QCoro::Task<> SoundService::_warmUpPool()
{
    // A silent start makes the first audible boom start without decoding delay.
    const std::shared_ptr<AudioPool> pool = m_boomPool;
    try {
        const AudioPool::PlaybackId playback = co_await pool->start(0.0);
        // Stopping at once hands the player back to the pool's idle list through release().
        pool->stop(playback);
    } catch (const std::exception& error) {
        logFailure(u"SoundService warm-up failed: "_s, error);
    }
}

void SoundService::_prepareFallbackPlayer(AudioPlayer& player)
{
    try {
        player.setReleaseModeStop();
    } catch (const std::exception& error) {
        logFailure(u"SoundService fallback prepare failed: "_s, error);
    }
}

QString SoundService::_randomPath(const QStringList& paths)
{
    // bounded(n) yields 0 to n-1, so with the ten short sounds each index from 0 to 9 can come up.
    return paths.at(m_random->bounded(int(paths.size())));
}

QCoro::Task<> SoundService::playSubtaskCompleteSound()
{
    return _playCompletion(shortSounds, &SoundService::_fallbackShortPlayer, stepVibration);
}

QCoro::Task<> SoundService::playTaskCompleteSound()
{
    return _playCompletion(longSounds, &SoundService::_fallbackLongPlayer, taskVibration);
}

QCoro::Task<> SoundService::_playCompletion(QStringList paths, PlayerGetter player,
                                            std::chrono::milliseconds vibration)
{
    const std::shared_ptr<SoundService> self = shared_from_this();
    // With sound off, only the vibration below runs.
    if (m_soundEnabled()) {
        co_await _waitForBoomLeadWindow();
        const QString path = _randomPath(paths);
        // The getter is called through the member pointer, which creates the player on its first
        // use.
        co_await _playPath(path, (this->*player)());
    }
    // Asked for once the sound has started (or failed); the vibration service applies its own preference.
    const std::shared_ptr<VibrationService> vibrationService = m_vibration;
    co_await vibrationService->vibrate(vibration);
}

QCoro::Task<> SoundService::_playPath(QString path, std::shared_ptr<AudioPlayer> player)
{
    const std::shared_ptr<SoundService> self = shared_from_this();
    // Every play awaits init() first; after the first call this only waits for the shared future.
    co_await init();
    co_await _playPathWithFallback(std::move(player), std::move(path));
}

QCoro::Task<> SoundService::_playPathWithFallback(std::shared_ptr<AudioPlayer> player, QString path)
{
    _prepareFallbackPlayer(*player);
    try {
        // One sound per player: a new one cuts off whatever the player was still playing.
        player->stop();
        co_await player->play(path, std::nullopt);
    } catch (const std::exception& error) {
        logFailure(u"SoundService fallback play failed (%1): "_s.arg(path), error);
    }
}

QCoro::Task<> SoundService::playConfettiBoom()
{
    const std::shared_ptr<SoundService> self = shared_from_this();
    if (!m_soundEnabled())
        co_return;
    // A coroutine runs up to its first wait at once, so the window is open when this call returns and a
    // completion sound asked for in the same turn sees it.
    _openBoomLeadWindow();
    co_await _playBoom();
}

QCoro::Task<> SoundService::_playBoom()
{
    const std::shared_ptr<SoundService> self = shared_from_this();
    co_await init();
    // A null pool means its creation failed or dispose() cleared it; the boom then goes to the
    // fallback player.
    if (const std::shared_ptr<AudioPool> pool = m_boomPool) {
        try {
            co_await pool->start(1.0);
            // Success returns here; only a missing pool or a failed start reaches the fallback
            // below.
            co_return;
        } catch (const std::exception& error) {
            logFailure(u"Error playing sound from pool (%1): "_s.arg(boomSound), error);
        }
    }
    co_await _playPathWithFallback(_fallbackBoomPlayer(), boomSound);
}

void SoundService::_openBoomLeadWindow()
{
    // Example: a boom at t=0 sets the deadline to 100 ms; a second boom at 30 ms moves it to 130
    // ms.
    const TimePoint candidate = m_timing.now() + boomLeadWindow;
    // The deadline only ever moves later.
    if (!m_boomLeadDeadline || candidate > *m_boomLeadDeadline)
        m_boomLeadDeadline = candidate;
}

QCoro::Task<> SoundService::_waitForBoomLeadWindow()
{
    // With no boom pending, the completion sound plays at once.
    if (!m_boomLeadDeadline)
        co_return;
    const TimePoint deadline = *m_boomLeadDeadline;
    const auto remaining = deadline - m_timing.now();
    // A deadline already reached is cleared and the sound plays without waiting.
    if (remaining < 1us) {
        if (m_boomLeadDeadline == deadline)
            m_boomLeadDeadline.reset();
        co_return;
    }
    // Event-loop timers may fire a millisecond or two early; the sound must not start inside the window.
    for (auto left = remaining; left >= 1us; left = deadline - m_timing.now())
        co_await m_timing.sleep(left);
    // A boom during the wait moved the deadline later: it stays for the next sound.
    if (m_boomLeadDeadline == deadline)
        m_boomLeadDeadline.reset();
}

QCoro::Task<> SoundService::dispose()
{
    const std::shared_ptr<SoundService> self = shared_from_this();
    // Bumped before any await, so an initialisation that resumes during the pool's disposal
    // already sees it.
    ++m_generation;
    if (const std::shared_ptr<AudioPool> pool = std::exchange(m_boomPool, nullptr))
        co_await pool->dispose();
    for (std::shared_ptr<AudioPlayer>* slot : {&m_fallbackBoomPlayer, &m_fallbackShortPlayer, &m_fallbackLongPlayer}) {
        if (const std::shared_ptr<AudioPlayer> player = std::exchange(*slot, nullptr))
            player->dispose();
    }
    // Reset so the next init() starts a fresh initialisation instead of awaiting the old future.
    m_initialization.reset();
}

std::shared_ptr<AudioPlayer> SoundService::playerIn(std::shared_ptr<AudioPlayer>& slot)
{
    // Each slot gets its player on first use and keeps it until dispose() empties the slot.
    if (!slot)
        slot = m_audio->createPlayer();
    return slot;
}

std::shared_ptr<AudioPlayer> SoundService::_fallbackBoomPlayer()
{
    return playerIn(m_fallbackBoomPlayer);
}

std::shared_ptr<AudioPlayer> SoundService::_fallbackShortPlayer()
{
    return playerIn(m_fallbackShortPlayer);
}

std::shared_ptr<AudioPlayer> SoundService::_fallbackLongPlayer()
{
    return playerIn(m_fallbackLongPlayer);
}

const state::Provider<std::shared_ptr<AudioBackend>> audioBackendProvider{
    "audioBackendProvider",
    [](state::Ref&) -> std::shared_ptr<AudioBackend> { return std::make_shared<QtAudioBackend>(); }};

const state::Provider<std::shared_ptr<SoundService>> soundServiceProvider{
    "soundServiceProvider", [](state::Ref& ref) {
        // Seeded from the system's secure source, so the order of sounds differs between runs.
        auto random = std::make_shared<QRandomGenerator>(QRandomGenerator::securelySeeded());
        auto service = std::make_shared<SoundService>(ref.watch(vibrationServiceProvider), soundEnabledReader(ref),
                                                      std::move(random), ref.watch(audioBackendProvider));
        // The returned task is not awaited; a QCoro task starts at once, so disposal begins when
        // the provider is torn down.
        ref.onDispose([service] { service->dispose(); });
        return service;
    }};

} // namespace tandrel
