/*
 * Looks up the state container stored as a property on the QML engine that created an object;
 * requireScreenContainer also logs the caller's class name when none is there.
 */
#include "core/state/screen_container.h"

#include <QLoggingCategory>
#include <QQmlEngine>

namespace tandrel {

namespace {

Q_LOGGING_CATEGORY(lcScreens, "tandrel.screens")

} // namespace

state::Container* screenContainer(QObject* qmlObject)
{
    const QQmlEngine* engine = qmlEngine(qmlObject);
    if (engine == nullptr)
        return nullptr;
    // Null when the property is unset or holds something that is not a Container.
    return qobject_cast<state::Container*>(engine->property(screenContainerProperty).value<QObject*>());
}

state::Container* requireScreenContainer(QObject* controller)
{
    state::Container* container = screenContainer(controller);
    if (container == nullptr)
        qCWarning(lcScreens) << controller->metaObject()->className() << "has no state container: its QML engine holds none";
    return container;
}

} // namespace tandrel
