#pragma once

#include "core/services/feedback_settings.h"
#include "core/state/container.h"
#include "core/state/value_provider.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tandrel {

enum class NeoHapticKind { selection, light, medium, heavy };

// Short haptic taps for reveals, reel stops and attacks, gated by the vibration preference.
class NeoHaptics : public QObject {
    Q_OBJECT

public:
    // Monotonic, so that a change of the wall clock cannot hold taps back.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Issues the system request for one kind.
    using Performer = std::function<void(NeoHapticKind)>;

    NeoHaptics(PreferenceReader vibrationEnabled, Clock clock, Performer performer, QObject* parent = nullptr);

    // At most one selection tap per 80 ms, counted whether or not haptics are on: a reel ticking faster
    // than that would blur into one long buzz.
    Q_INVOKABLE void selection();
    Q_INVOKABLE void light();
    Q_INVOKABLE void medium();
    Q_INVOKABLE void heavy();

    // The platform's own haptic feedback. Qt has none on the desktop, so the request is only logged.
    static void performSystemHaptic(NeoHapticKind kind);

private:
    void _fire(NeoHapticKind kind);

    PreferenceReader m_vibrationEnabled;
    Clock m_clock;
    Performer m_performer;
    std::optional<std::chrono::steady_clock::time_point> m_lastSelection;
};

extern const state::Provider<std::shared_ptr<NeoHaptics>> neoHapticsProvider;

// The haptics of the container a screen lives in, read without listening.
std::shared_ptr<NeoHaptics> neoHapticsOf(state::Container& container);

} // namespace tandrel
