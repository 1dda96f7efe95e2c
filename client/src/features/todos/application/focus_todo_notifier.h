#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"
#include "data/models/todo.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tandrel {

// The task the user is working on, as marked on the service; null when none.
class FocusTodoNotifier : public state::Notifier<std::optional<Todo>>,
                          public std::enable_shared_from_this<FocusTodoNotifier> {
public:
    std::optional<Todo> build(state::Ref&) override { return std::nullopt; }

    // Marks the task with `id` (from the task list) as the focus task at once, then on the service. The
    // first time a task becomes the focus its start time is set, here and in the list. A refusal of the
    // service does not undo the local mark. -1 clears the mark.
    QCoro::Task<bool> setFocus(qint64 id);
};

extern const state::NotifierProvider<FocusTodoNotifier> focusTodoProvider;

} // namespace tandrel
