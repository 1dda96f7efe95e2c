#pragma once

#include "core/services/audio_pool.h"
#include "core/services/feedback_settings.h"
#include "core/services/vibration_service.h"
#include "core/state/value_provider.h"

#include <QCoroTask>
#include <QFuture>
#include <QRandomGenerator>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tandrel {

// The feedback sounds: a short random chime for a finished step, a longer random flourish for a finished
// task, and the boom under the confetti. Callers never wait for a sound; no failure reaches them, each is
// one debug line and the next sound tries again.
class SoundService : public std::enable_shared_from_this<SoundService> {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Where "now" and waiting come from; tests drive both.
    struct Timing {
        std::function<TimePoint()> now;
        std::function<QCoro::Task<>(std::chrono::steady_clock::duration)> sleep;

        // The monotonic clock and precise timers of the event loop.
        static Timing system();
    };

    static const QStringList shortSounds;
    static const QStringList longSounds;
    static const QString boomSound;

    SoundService(std::shared_ptr<VibrationService> vibration, PreferenceReader soundEnabled,
                 std::shared_ptr<QRandomGenerator> random, std::shared_ptr<AudioBackend> audio,
                 Timing timing = Timing::system());

    // Prepares the players so the first sound plays without delay. The first call starts the work; every
    // call waits for that same work. Never fails.
    QCoro::Task<> init();
    // A random short sound, then a 500 ms vibration.
    QCoro::Task<> playSubtaskCompleteSound();
    // A random long sound, then a 1500 ms vibration.
    QCoro::Task<> playTaskCompleteSound();
    // The boom. It opens a 100 ms window in which the completion sounds wait, so that a sound asked for
    // together with the confetti follows the boom instead of drowning in it.
    QCoro::Task<> playConfettiBoom();
    // Releases every player; a later init() starts again from scratch.
    QCoro::Task<> dispose();

private:
    QCoro::Task<> _initialize(quint64 generation);
    QCoro::Task<> _warmUpPool();
    void _prepareFallbackPlayer(AudioPlayer& player);
    QString _randomPath(const QStringList& paths);
    using PlayerGetter = std::shared_ptr<AudioPlayer> (SoundService::*)();
    QCoro::Task<> _playCompletion(QStringList paths, PlayerGetter player, std::chrono::milliseconds vibration);
    QCoro::Task<> _playPath(QString path, std::shared_ptr<AudioPlayer> player);
    QCoro::Task<> _playPathWithFallback(std::shared_ptr<AudioPlayer> player, QString path);
    QCoro::Task<> _playBoom();
    void _openBoomLeadWindow();
    QCoro::Task<> _waitForBoomLeadWindow();

    std::shared_ptr<AudioPlayer> _fallbackBoomPlayer();
    std::shared_ptr<AudioPlayer> _fallbackShortPlayer();
    std::shared_ptr<AudioPlayer> _fallbackLongPlayer();
    std::shared_ptr<AudioPlayer> playerIn(std::shared_ptr<AudioPlayer>& slot);

    std::shared_ptr<VibrationService> m_vibration;
    PreferenceReader m_soundEnabled;
    std::shared_ptr<QRandomGenerator> m_random;
    std::shared_ptr<AudioBackend> m_audio;
    Timing m_timing;
    std::shared_ptr<AudioPool> m_boomPool;
    std::shared_ptr<AudioPlayer> m_fallbackBoomPlayer;
    std::shared_ptr<AudioPlayer> m_fallbackShortPlayer;
    std::shared_ptr<AudioPlayer> m_fallbackLongPlayer;
    std::optional<QFuture<void>> m_initialization;
    // Bumped by dispose(), so that an initialisation still running then keeps nothing it built.
    quint64 m_generation = 0;
    std::optional<TimePoint> m_boomLeadDeadline;
};

// The media players of the application; tests put a fake here.
extern const state::Provider<std::shared_ptr<AudioBackend>> audioBackendProvider;
extern const state::Provider<std::shared_ptr<SoundService>> soundServiceProvider;

} // namespace tandrel
