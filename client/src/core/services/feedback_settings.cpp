#include "core/services/feedback_settings.h"

#include "core/state/container.h"
#include "features/settings/application/settings_notifier.h"

#include <QPointer>

namespace tandrel {

namespace {

// Reads one field of the current preferences at each call, without watching them.
template <class Field>
PreferenceReader readerOf(state::Ref& ref, Field field)
{
    const QPointer<state::Container> container(&ref.container());
    return [container, field] { return container ? container->read(settingsProvider).*field : AppSettings {}.*field; };
}

} // namespace

PreferenceReader soundEnabledReader(state::Ref& ref)
{
    return readerOf(ref, &AppSettings::soundEnabled);
}

PreferenceReader vibrationEnabledReader(state::Ref& ref)
{
    return readerOf(ref, &AppSettings::vibrationEnabled);
}

} // namespace tandrel
