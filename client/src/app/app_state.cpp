/*
 * Exposes holder state to QML through one object, which records itself as the process-wide
 * instance that create hands to the engine, so it must exist before QML loads. Reduce-motion is
 * cached, recomputed on settings changes and signalled only when it really changes; the home tab
 * index is read live from its holder.
 */
#include "app/app_state.h"

#include "app/motion.h"
#include "features/home/application/home_tab_index.h"
#include "features/settings/application/settings_notifier.h"

namespace tandrel {

namespace {
AppState* g_instance = nullptr;
}

AppState::AppState(state::Container& container, QString fontFamily, QObject* parent)
    : QObject(parent), m_container(container), m_fontFamily(std::move(fontFamily)),
      m_reduceMotion(motionReduced(container.read(settingsProvider).reduceMotion, systemDisablesAnimations()))
{
    // A later AppState takes over this pointer; the destructor clears it only while it still
    // points here, so destroying an older one leaves the newer in place.
    g_instance = this;
    m_settings = m_container.listen(settingsProvider, [this](const AppSettings&, const AppSettings& next) {
        const bool reduced = motionReduced(next.reduceMotion, systemDisablesAnimations());
        if (reduced != m_reduceMotion) {
            m_reduceMotion = reduced;
            emit reduceMotionChanged();
        }
    });
    m_homeTabIndex = m_container.listen(homeTabIndexProvider, [this](int, int) { emit homeTabIndexChanged(); });
}

AppState::~AppState()
{
    if (g_instance == this)
        g_instance = nullptr;
}

AppState* AppState::create(QQmlEngine*, QJSEngine*)
{
    Q_ASSERT_X(g_instance != nullptr, "AppState::create", "start-up creates the AppState before loading QML");
    // C++ ownership keeps the engine from deleting an object that start-up owns.
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

AppState* AppState::instance()
{
    return g_instance;
}

int AppState::homeTabIndex() const
{
    return m_container.read(homeTabIndexProvider);
}

void AppState::setHomeTabIndex(int index)
{
    if (index != homeTabIndex())
        m_container.notifier(homeTabIndexProvider)->setState(index);
}

} // namespace tandrel
