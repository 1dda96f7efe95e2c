#pragma once

#include "core/services/home_widget_service.h"
#include "core/state/value_provider.h"
#include "core/storage.h"
#include "data/models/my_data_response.h"
#include "data/models/todo.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace tandrel {

// The last account bundle the task service sent, kept under `todo_data`, and the hook that would feed a
// home-screen widget. Failures are logged and swallowed: a corrupt entry behaves like none.
class TodoCacheRepository {
public:
    TodoCacheRepository(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<HomeWidgetService> homeWidget);

    QCoro::Task<void> save(MyDataResponse bundle);
    std::optional<MyDataResponse> load() const;
    // Publishes the task list to a home-screen widget; the desktop has none.
    QCoro::Task<void> updateHomeWidget(QList<Todo> todos);
    QCoro::Task<void> remove();

private:
    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<HomeWidgetService> m_homeWidget;
};

extern const state::Provider<std::shared_ptr<TodoCacheRepository>> todoCacheRepositoryProvider;

} // namespace tandrel
