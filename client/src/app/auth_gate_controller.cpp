#include "app/auth_gate_controller.h"

#include "app/app_state.h"
#include "core/app_messages.h"
#include "features/auth/application/auth_notifier.h"
#include "features/todos/application/todos_notifier.h"

namespace tandrel {

AuthGateController::AuthGateController(QObject* parent) : QObject(parent)
{
    if (AppState* app = AppState::instance())
        m_container = &app->container();
    // Known before the bindings first read it, so the screen that is not wanted is never built.
    if (m_container != nullptr)
        m_signedIn = m_container->read(authProvider);
    connect(this, &AuthGateController::sessionLoadRequested, this, [this] {
        if (m_container != nullptr)
            loadSessionTodos(*m_container);
    });
}

QCoro::Task<void> AuthGateController::loadSessionTodos(state::Container& container)
{
    // The cached copy shows at once; the fresh one replaces it when the service answers.
    const std::shared_ptr<TodosNotifier> todos = container.notifier(todosProvider);
    co_await todos->fetchLocal();
    co_await todos->fetchAllTodos();
}

AuthGateController::AuthGateController(state::Container& container, QObject* parent)
    : QObject(parent), m_container(&container)
{
    start();
}

void AuthGateController::componentComplete()
{
    start();
}

void AuthGateController::start()
{
    if (m_started || m_container == nullptr)
        return;
    m_started = true;
    // QML binds to signedIn before the component completes, so the first value must be announced too.
    const bool signedIn = m_container->read(authProvider);
    if (signedIn != m_signedIn) {
        m_signedIn = signedIn;
        emit signedInChanged();
    }
    m_auth = m_container->listen(authProvider, [this](bool before, bool after) {
        if (before == after)
            return;
        m_signedIn = after;
        emit signedInChanged();
        if (after)
            _loadSessionTodos();
        else
            emit unwindRequested();
    });
    m_messages = m_container->listen(appMessageProvider,
                                     [this](const std::optional<AppMessage>&, const std::optional<AppMessage>& next) {
                                         if (next)
                                             emit errorMessage(next->title(), next->message());
                                     });
}

void AuthGateController::firstFrameShown()
{
    if (m_container != nullptr && m_container->read(authProvider))
        _loadSessionTodos();
}

void AuthGateController::_loadSessionTodos()
{
    emit sessionLoadRequested();
}

} // namespace tandrel
