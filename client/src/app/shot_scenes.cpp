/*
 * Stages screenshot-mode scenes: a real loading dialog kept open by work that sleeps for a minute,
 * a lookup of a task id by name in the container reachable from a QML object, and a search for the
 * focus controller beneath a page.
 */
#include "app/shot_scenes.h"

#include "core/state/screen_container.h"
#include "features/focus/presentation/focus_controller.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_loading.h"

#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <tuple>

namespace tandrel {

namespace {

QCoro::Task<bool> slowWork()
{
    // A minute is far longer than a picture takes, so the dialog is still up when it is captured.
    co_await QCoro::sleepFor(std::chrono::minutes(1));
    co_return true;
}

} // namespace

void ShotScenes::showLoading(QObject* context, const QString& message, const QString& cancelLabel)
{
    const std::function<bool()> fallback = [] { return false; };
    std::ignore = showNeoLoading<bool>(context, message, fallback, slowWork(), cancelLabel);
}

qint64 ShotScenes::todoIdNamed(QObject* context, const QString& name) const
{
    // With no container reachable from `context`, the answer is -1, the same as a missing task.
    state::Container* container = screenContainer(context);
    if (container == nullptr)
        return -1;
    const QList<Todo>& todos = container->read(todosProvider).todos;
    const auto found = std::find_if(todos.begin(), todos.end(), [&name](const Todo& t) { return t.name() == name; });
    // A match whose id is not set also gives -1.
    return found != todos.end() && found->id() ? *found->id() : -1;
}

QObject* ShotScenes::focusControllerOf(QQuickItem* page) const
{
    // findChild searches recursively by default, so the controller may sit at any depth under the
    // page.
    return page != nullptr ? page->findChild<FocusController*>() : nullptr;
}

} // namespace tandrel
