#pragma once

#include "core/state/container.h"

#include <QObject>

namespace tandrel {

// Name of the QML engine property through which start-up hands the state container to screen controllers.
inline constexpr char screenContainerProperty[] = "tandrelContainer";

// The state container of the QML engine that created `qmlObject`; null outside such an engine.
state::Container* screenContainer(QObject* qmlObject);

// The same for a screen controller completing its QML component, which cannot work without one: a missing
// container is logged with the controller's type.
state::Container* requireScreenContainer(QObject* controller);

} // namespace tandrel
