#include "features/todos/presentation/menu/todo_menu.h"

#include "core/state/screen_container.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/menu/todo_deletion.h"
#include "features/todos/presentation/sheets/todo_sheets.h"
#include "features/todos/presentation/todo_list_rules.h"

#include <QLoggingCategory>

#include <algorithm>

namespace tandrel {

namespace {

Q_LOGGING_CATEGORY(lcTodoMenu, "tandrel.todos.menu")

} // namespace

QList<TodoMenuAction::Action> todoMenuActions(const Todo& todo)
{
    QList<TodoMenuAction::Action> actions;
    // A completed task offers Reopen. An open task with an id offers MoveBack when its status is 1
    // and Postpone otherwise. An open task without an id gets neither. Edit, the daily toggle and
    // Delete always follow, so the menu has three or four entries.
    if (todo.completeTime())
        actions.append(TodoMenuAction::Reopen);
    else if (todo.id())
        actions.append(todo.status() == 1 ? TodoMenuAction::MoveBack : TodoMenuAction::Postpone);
    actions.append(TodoMenuAction::Edit);
    actions.append(todo.isDaily() ? TodoMenuAction::UnsetDaily : TodoMenuAction::SetDaily);
    actions.append(TodoMenuAction::Delete);
    return actions;
}

QList<TodoMenuItem> todoMenuItems(const QList<TodoMenuAction::Action>& actions)
{
    QList<TodoMenuItem> items;
    for (const TodoMenuAction::Action action : actions) {
        switch (action) {
        case TodoMenuAction::Reopen:
            items.append({action, QStringLiteral("undo"), QStringLiteral("标记为未完成")});
            break;
        case TodoMenuAction::MoveBack:
            items.append({action, QStringLiteral("undo"), QStringLiteral("移回现在做")});
            break;
        case TodoMenuAction::Postpone:
            items.append({action, QStringLiteral("schedule"), QStringLiteral("推迟到以后")});
            break;
        case TodoMenuAction::Edit:
            items.append({action, QStringLiteral("edit"), QStringLiteral("编辑")});
            break;
        case TodoMenuAction::UnsetDaily:
            items.append({action, QStringLiteral("repeat"), QStringLiteral("取消每日任务")});
            break;
        case TodoMenuAction::SetDaily:
            items.append({action, QStringLiteral("repeat"), QStringLiteral("设为每日任务")});
            break;
        case TodoMenuAction::Delete:
            items.append({action, QStringLiteral("delete"), QStringLiteral("删除"), true});
            break;
        }
    }
    return items;
}

TodoMenuController::TodoMenuController(QObject* parent) : QObject(parent) { }

TodoMenuController::TodoMenuController(state::Container& container, NeoSnackQueue* messenger, QObject* parent)
    : QObject(parent), m_container(&container), m_messenger(messenger)
{
}

void TodoMenuController::componentComplete()
{
    // The test constructor has already set the container; under QML the screen's container is
    // found once the component is complete.
    if (m_container == nullptr)
        m_container = screenContainer(this);
}

void TodoMenuController::setRecords(TodoSectionModel* records)
{
    if (records == m_records)
        return;
    m_records = records;
    emit recordsChanged();
}

QVariantList TodoMenuController::items() const
{
    QVariantList entries;
    if (!m_todo)
        return entries;
    for (const TodoMenuItem& item : todoMenuItems(todoMenuActions(*m_todo))) {
        entries.append(QVariantMap{{QStringLiteral("action"), int(item.action)},
            {QStringLiteral("iconName"), item.iconName},
            {QStringLiteral("label"), item.label},
            {QStringLiteral("destructive"), item.destructive}});
    }
    return entries;
}

bool TodoMenuController::prepare(qint64 todoId)
{
    const QList<Todo> empty;
    // The given records are searched first, then the container's task list. With neither, an empty
    // list is searched and the snapshot is cleared.
    const QList<Todo>& todos =
        m_records ? m_records->todos() : m_container ? m_container->read(todosProvider).todos : empty;
    const auto found = std::find_if(todos.begin(), todos.end(), [&](const Todo& t) { return t.id() == todoId; });
    if (found == todos.end()) {
        m_todo.reset();
    } else {
        m_todo = *found;
    }
    // Emitted even when the same task is found again, because its state, and so its entries, may
    // have changed.
    emit itemsChanged();
    return m_todo.has_value();
}

void TodoMenuController::trigger(int action)
{
    // The coroutine is started and not awaited; the empty continuation, with this object as
    // context, discards its end.
    QCoro::connect(_trigger(static_cast<TodoMenuAction::Action>(action)), this, [] { });
}

QCoro::Task<void> TodoMenuController::_trigger(TodoMenuAction::Action action)
{
    if (!m_todo || m_container == nullptr)
        co_return;
    // Copied so the action works on the task as prepared, even if prepare() runs again while this
    // is awaited.
    const Todo todo = *m_todo;
    // An entry that does not fit the task's current state, such as Reopen for an open task, is
    // refused with a warning.
    if (!todoMenuActions(todo).contains(action)) {
        qCWarning(lcTodoMenu) << "no such entry for this task:" << action;
        co_return;
    }
    auto notifier = m_container->notifier(todosProvider);
    switch (action) {
    case TodoMenuAction::Reopen:
        co_await _reopen(todo);
        break;
    case TodoMenuAction::MoveBack:
    case TodoMenuAction::Postpone:
        co_await _togglePlacement(todo);
        break;
    case TodoMenuAction::Edit:
        co_await showEditTodoSheet(this, todo);
        break;
    case TodoMenuAction::UnsetDaily:
    case TodoMenuAction::SetDaily:
        // Both daily entries become one update whose flag is true only for SetDaily.
        co_await notifier->update(todo.copyWith({.isDaily = action == TodoMenuAction::SetDaily}));
        break;
    case TodoMenuAction::Delete: {
        // The callback emits through a guarded pointer, so it does nothing once the controller is
        // destroyed.
        QPointer<TodoMenuController> self(this);
        const qint64 id = todo.id().value_or(-1);
        const std::function<void()> onCancel = [self, id] {
            if (self)
                emit self->cancelled(id);
        };
        co_await deleteTodoWithUndo(notifier, messenger(), todo, onCancel);
        break;
    }
    }
}

QCoro::Task<void> TodoMenuController::_reopen(Todo todo)
{
    QPointer<TodoMenuController> self(this);
    // cancelled is emitted only when the reopen succeeded, the controller still exists and the
    // task has an id.
    const bool reopened = co_await m_container->notifier(todosProvider)->reopen(todo);
    if (reopened && self && todo.id())
        emit cancelled(*todo.id());
}

QCoro::Task<void> TodoMenuController::_togglePlacement(Todo todo)
{
    // The host is taken first: the line may be gone by the time the answer comes.
    const QPointer<NeoSnackQueue> host = messenger();
    const bool moved = co_await m_container->notifier(todosProvider)->updateOptimistic(withPlacementToggled(todo));
    // A refused move shows the failure snack; a successful one shows nothing.
    if (!moved && host)
        showNeoSnack(host, QStringLiteral("推迟没成功"), QStringLiteral("已放回原位"), {std::nullopt, true});
}

NeoSnackQueue* TodoMenuController::messenger()
{
    // A messenger given by the test constructor takes precedence; otherwise the snack host is
    // found from this object.
    return m_messenger ? m_messenger.data() : neoSnackHostOf(this);
}

} // namespace tandrel
