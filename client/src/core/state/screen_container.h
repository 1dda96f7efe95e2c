#pragma once

#include "core/state/container.h"

#include <QObject>

namespace tandrel {

// Name of the QML engine property through which start-up hands the state container to screen controllers.
inline constexpr char screenContainerProperty[] = "tandrelContainer";

// The state container of the QML engine that created `qmlObject`; null outside such an engine.
state::Container* screenContainer(QObject* qmlObject);

} // namespace tandrel
