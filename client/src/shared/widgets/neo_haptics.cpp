/*
 * Turns the four kinds of tap into calls of an injected performer, each gated by the vibration
 * preference as read at the moment of the tap. The clock and the performer are injected so the 80
 * ms throttle of selection taps can run on any clock. The provider wires the steady clock and
 * performSystemHaptic, which only logs.
 */
#include "shared/widgets/neo_haptics.h"

#include "core/services/services_logging.h"

namespace tandrel {

namespace {

constexpr std::chrono::milliseconds selectionInterval {80};

const char* kindName(NeoHapticKind kind)
{
    switch (kind) {
    case NeoHapticKind::selection:
        return "selection click";
    case NeoHapticKind::light:
        return "light impact";
    case NeoHapticKind::medium:
        return "medium impact";
    case NeoHapticKind::heavy:
        return "heavy impact";
    }
    return "unknown";
}

} // namespace

NeoHaptics::NeoHaptics(PreferenceReader vibrationEnabled, Clock clock, Performer performer, QObject* parent)
    : QObject(parent)
    , m_vibrationEnabled(std::move(vibrationEnabled))
    , m_clock(std::move(clock))
    , m_performer(std::move(performer))
{
}

void NeoHaptics::selection()
{
    const auto now = m_clock();
    // The interval is measured from the last tap let through, not the last one asked for. Taps
    // asked at 0, 50 and 90 ms fire at 0 and 90, since 90 − 0 ≥ 80.
    if (m_lastSelection && now - *m_lastSelection < selectionInterval)
        return;
    m_lastSelection = now;
    _fire(NeoHapticKind::selection);
}

void NeoHaptics::light()
{
    _fire(NeoHapticKind::light);
}

void NeoHaptics::medium()
{
    _fire(NeoHapticKind::medium);
}

void NeoHaptics::heavy()
{
    _fire(NeoHapticKind::heavy);
}

void NeoHaptics::_fire(NeoHapticKind kind)
{
    if (m_vibrationEnabled())
        m_performer(kind);
}

void NeoHaptics::performSystemHaptic(NeoHapticKind kind)
{
    qCDebug(lcFeedback) << "Haptic" << kindName(kind) << "(no haptic facility on this platform)";
}

const state::Provider<std::shared_ptr<NeoHaptics>> neoHapticsProvider{
    "neoHapticsProvider", [](state::Ref& ref) {
        return std::make_shared<NeoHaptics>(vibrationEnabledReader(ref), &std::chrono::steady_clock::now,
                                            &NeoHaptics::performSystemHaptic);
    }};

std::shared_ptr<NeoHaptics> neoHapticsOf(state::Container& container)
{
    return container.read(neoHapticsProvider);
}

} // namespace tandrel
