/*
 * Feeds one AppLifecycle from two sources. QGuiApplication's state changes map one to one onto
 * lifecycle states, and an attached window adds Hidden when it is minimised or hidden. Quitting
 * reports Detached. The lifecycle is given the container's clock when it is built.
 */
#include "app/my_app.h"

#include "core/core_providers.h"

#include <QGuiApplication>

namespace tandrel {

MyApp::MyApp(state::Container& container, AppLifecycle::Hooks hooks, QObject* parent)
    : QObject(parent), m_lifecycle(container.read(clockProvider), std::move(hooks))
{
    // A QGuiApplication must already exist when this constructor runs, since qGuiApp is used
    // directly.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &MyApp::applicationStateChanged);
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this,
            [this] { m_lifecycle.didChangeAppLifecycleState(AppLifecycleState::Detached); });
}

void MyApp::attach(QWindow* window)
{
    m_window = window;
    connect(window, &QWindow::visibilityChanged, this, &MyApp::visibilityChanged);
}

void MyApp::applicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        m_lifecycle.didChangeAppLifecycleState(AppLifecycleState::Resumed);
        break;
    case Qt::ApplicationInactive:
        m_lifecycle.didChangeAppLifecycleState(AppLifecycleState::Inactive);
        break;
    case Qt::ApplicationHidden:
        m_lifecycle.didChangeAppLifecycleState(AppLifecycleState::Hidden);
        break;
    case Qt::ApplicationSuspended:
        m_lifecycle.didChangeAppLifecycleState(AppLifecycleState::Paused);
        break;
    }
}

void MyApp::visibilityChanged(QWindow::Visibility visibility)
{
    // A window shown again reports nothing here; Resumed comes only from the application's state
    // turning active.
    if (visibility == QWindow::Minimized || visibility == QWindow::Hidden)
        m_lifecycle.didChangeAppLifecycleState(AppLifecycleState::Hidden);
}

} // namespace tandrel
