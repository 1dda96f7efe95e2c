/*
 * Works out once whether the gesture hint is shown, and remembers when the user dismisses it. The
 * visible flag is read from the preference store in componentComplete, after QML has placed the
 * object in its screen, or at once by the test constructor. dismiss() hides the hint and writes
 * the seen flag, so later builds start hidden.
 */
#include "features/todos/presentation/menu/swipe_hint.h"

#include "core/core_providers.h"
#include "core/state/screen_container.h"
#include "core/storage.h"

namespace tandrel {

SwipeHintController::SwipeHintController(QObject* parent) : QObject(parent) { }

SwipeHintController::SwipeHintController(state::Container& container, QObject* parent)
    : QObject(parent), m_container(&container)
{
    componentComplete();
}

void SwipeHintController::componentComplete()
{
    if (m_container == nullptr)
        m_container = screenContainer(this);
    if (m_container == nullptr)
        return;
    // Read once, when the hint is first built.
    const std::shared_ptr<PreferenceStore>& store = m_container->read(sharedPreferencesProvider);
    // Without a store the hint shows. Only a stored true hides it.
    m_visible = !store || store->getBool(QString::fromLatin1(seenKey)) != true;
    emit visibleChanged();
}

void SwipeHintController::dismiss()
{
    if (!m_visible)
        return;
    m_visible = false;
    emit visibleChanged();
    if (m_container == nullptr)
        return;
    if (const std::shared_ptr<PreferenceStore>& store = m_container->read(sharedPreferencesProvider))
        store->setBool(QString::fromLatin1(seenKey), true);
}

} // namespace tandrel
