#pragma once

#include "core/state/container.h"
#include "data/models/todo.h"
#include "features/todos/presentation/todo_section_model.h"
#include "shared/widgets/neo_snacks.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantList>

#include <optional>

namespace tandrel {

// What an entry of the task menu does.
namespace TodoMenuAction {
Q_NAMESPACE
QML_ELEMENT
enum Action { Reopen, MoveBack, Postpone, Edit, UnsetDaily, SetDaily, Delete };
Q_ENUM_NS(Action)
} // namespace TodoMenuAction

// The entries of the task menu for a task, in the order they are listed.
QList<TodoMenuAction::Action> todoMenuActions(const Todo& todo);

// One entry as the menu draws it.
struct TodoMenuItem {
    TodoMenuAction::Action action;
    QString iconName;
    QString label;
    bool destructive = false;

    bool operator==(const TodoMenuItem&) const = default;
};

QList<TodoMenuItem> todoMenuItems(const QList<TodoMenuAction::Action>& actions);

// The task menu of one task line: which entries it offers and what each does. The task is looked up by id
// when the menu opens, in `records` when given (the completion calendar's day list), else in the task list.
class TodoMenuController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Where the task is looked up instead of the task list, or null.
    Q_PROPERTY(tandrel::TodoSectionModel* records READ records WRITE setRecords NOTIFY recordsChanged)
    // The task the menu was last opened for, or -1.
    Q_PROPERTY(qint64 todoId READ todoId NOTIFY itemsChanged)
    // The entries: maps with action, iconName, label and destructive.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)

public:
    explicit TodoMenuController(QObject* parent = nullptr);
    // For tests: a container and the snack host messages go to.
    TodoMenuController(state::Container& container, NeoSnackQueue* messenger, QObject* parent = nullptr);

    TodoSectionModel* records() const { return m_records; }
    void setRecords(TodoSectionModel* records);
    qint64 todoId() const { return m_todo && m_todo->id() ? *m_todo->id() : -1; }
    QVariantList items() const;

    // Takes the task with that id as it is now; false when it is nowhere to be found.
    Q_INVOKABLE bool prepare(qint64 todoId);
    // Runs an entry (TodoMenuAction) for the prepared task.
    Q_INVOKABLE void trigger(int action);

    // The awaitable form of trigger().
    QCoro::Task<void> _trigger(TodoMenuAction::Action action);

    void classBegin() override { }
    void componentComplete() override;

signals:
    void recordsChanged();
    void itemsChanged();
    // The task was reopened or its deletion staged: a screen that lists it drops it.
    void cancelled(qint64 todoId);

private:
    QCoro::Task<void> _togglePlacement(Todo todo);
    QCoro::Task<void> _reopen(Todo todo);
    NeoSnackQueue* messenger();

    state::Container* m_container = nullptr;
    QPointer<NeoSnackQueue> m_messenger;
    QPointer<TodoSectionModel> m_records;
    std::optional<Todo> m_todo;
};

} // namespace tandrel
