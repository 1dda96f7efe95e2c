#pragma once

#include "core/http_client.h"
#include "core/state/value_provider.h"
#include "data/models/my_data_response.h"
#include "data/models/todo.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tandrel {

// The legacy task endpoints. No call raises for a status or a lost connection: each answers null or false
// and logs one line. A body of the wrong shape is not caught.
class TodoRepository {
public:
    explicit TodoRepository(std::shared_ptr<HttpClient> client);

    // The account bundle for the local day `todayKey` (eight digits, year month day).
    QCoro::Task<std::optional<MyDataResponse>> getMyData(QString todayKey);
    QCoro::Task<bool> setFocus(qint64 id);
    // New sort positions by task id.
    QCoro::Task<bool> updateIndex(QHash<qint64, qint64> positions);
    QCoro::Task<bool> deleteTodo(qint64 id);
    // Every completed task of the account.
    QCoro::Task<std::optional<QList<Todo>>> getCompleted();

private:
    std::shared_ptr<HttpClient> m_client;
};

extern const state::Provider<std::shared_ptr<TodoRepository>> todoRepositoryProvider;

} // namespace tandrel
