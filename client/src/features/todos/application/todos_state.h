#pragma once

#include "data/models/todo.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandrel {

// The task list shown everywhere. No equality of its own: every replacement notifies watchers.
struct TodosState {
    QList<Todo> todos {}; // in the service's order
    bool loading = false; // a fetch from the service is running
    std::optional<QString> lastError {}; // "offline" after a failed fetch

    struct Changes {
        std::optional<QList<Todo>> todos {};
        std::optional<bool> loading {};
        std::optional<QString> lastError {};
        bool clearError = false; // wins over lastError
    };

    TodosState copyWith(const Changes& changes) const
    {
        TodosState next{changes.todos.value_or(todos), changes.loading.value_or(loading),
            changes.lastError ? changes.lastError : lastError};
        if (changes.clearError)
            next.lastError.reset();
        return next;
    }
};

} // namespace tandrel
