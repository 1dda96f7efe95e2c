/*
 * Marks a task as the focus, first locally and then on the service, and gives it a start time on
 * its first focus, both in the focus holder and in the task list.
 */
#include "features/todos/application/focus_todo_notifier.h"

#include "core/core_providers.h"
#include "core/state/container.h"
#include "data/repositories/todo_repository.h"
#include "features/todos/application/todo_list.h"
#include "features/todos/application/todos_notifier.h"

namespace tandrel {

namespace {
// The service keeps start times eight hours off the local clock.
constexpr qint64 kServiceClockShiftSeconds = 8 * 3600;
} // namespace

QCoro::Task<bool> FocusTodoNotifier::setFocus(qint64 id)
{
    // Holds the notifier alive across the wait.
    auto self = shared_from_this();
    setState(findTodo(container().read(todosProvider).todos, id));
    const bool ok = co_await container().read(todoRepositoryProvider)->setFocus(id);
    // After a refusal or an unmount nothing more changes; the local mark stays.
    if (!ok || !mounted())
        co_return ok;
    const std::optional<Todo>& focus = state();
    // Checked again after the wait: another setFocus may have changed the focus meanwhile, and a
    // task that already has a start time keeps it.
    if (focus && focus->id() == id && !focus->startTime()) {
        const QDateTime now = container().read(clockProvider)();
        // A local now of 12:00 is stored as 04:00, the service's shifted clock.
        const Todo started = focus->copyWith({.startTime = now.addSecs(-kServiceClockShiftSeconds)});
        setState(started);
        auto todos = container().notifier(todosProvider);
        todos->replaceAll(replaceById(todos->state().todos, started));
    }
    co_return ok;
}

const state::NotifierProvider<FocusTodoNotifier> focusTodoProvider{"focusTodoProvider"};

} // namespace tandrel
