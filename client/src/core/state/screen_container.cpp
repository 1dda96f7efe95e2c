#include "core/state/screen_container.h"

#include <QQmlEngine>

namespace tandrel {

state::Container* screenContainer(QObject* qmlObject)
{
    const QQmlEngine* engine = qmlEngine(qmlObject);
    if (engine == nullptr)
        return nullptr;
    return qobject_cast<state::Container*>(engine->property(screenContainerProperty).value<QObject*>());
}

} // namespace tandrel
