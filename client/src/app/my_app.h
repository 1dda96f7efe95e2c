#pragma once

#include "app/app_lifecycle.h"
#include "core/state/container.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace tandrel {

// The root screen's lifecycle: turns the application's and the window's state changes into
// AppLifecycle events.
class MyApp : public QObject {
    Q_OBJECT

public:
    MyApp(state::Container& container, AppLifecycle::Hooks hooks, QObject* parent = nullptr);

    // Follows the window's visibility too: a minimised or hidden window counts as hidden.
    void attach(QWindow* window);

private:
    void applicationStateChanged(Qt::ApplicationState state);
    void visibilityChanged(QWindow::Visibility visibility);

    AppLifecycle m_lifecycle;
    QPointer<QWindow> m_window;
};

} // namespace tandrel
