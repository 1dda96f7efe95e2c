#pragma once

#include "core/http_client.h"
#include "core/state/value_provider.h"
#include "data/models/reward_item.h"
#include "data/models/subtask.h"
#include "data/models/todo.h"
#include "data/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tandrel {

// A failure the task service reported through its error envelope. `message` is shown to the user.
class V2ApiException : public std::runtime_error {
public:
    V2ApiException(QString code, QString message, std::optional<int> statusCode);

    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }
    const std::optional<int>& statusCode() const { return m_statusCode; }

    bool alreadyCompleted() const;
    bool poolEmpty() const;
    bool insufficientPoints() const;

private:
    QString m_code;
    QString m_message;
    std::optional<int> m_statusCode;
};

// One itemised line of a points change.
struct PointsReason {
    qint64 delta = 0;
    QString reason;

    friend bool operator==(const PointsReason&, const PointsReason&) = default;
};

// The answer to a completion. Points are whole points, as the service counts them.
struct V2CompleteResult {
    Todo task;
    qint64 pointsDelta = 0;
    qint64 points = 0; // the new balance
    QList<PointsReason> breakdown;

    // The whole task was completed, not only a step.
    bool completedWholeTask() const;
};

// The answer to a creation: the created tasks in request order.
struct V2CreateResult {
    QList<Todo> items;
    qint64 pointsDelta = 0;
    qint64 points = 0;
};

// The answer to a draw.
struct V2DrawResult {
    RewardItem item;
    qint64 points = 0; // the new balance in whole points
    double probability = 0; // the reward's chance as a fraction of 1
};

// A task in the v2 form. Steps are flat; dates become local times. Throws JsonFormatError for a member of
// the wrong type.
Todo todoFromV2(const QJsonObject& json);
// "#" and eight upper-case hexadecimal digits (alpha first) for the decimal text of a colour.
QString colorToV2(const std::optional<QString>& color);
// The decimal text of a "#RRGGBB" (opaque) or "#AARRGGBB" colour; other texts stay as they are.
std::optional<QString> colorFromV2(const std::optional<QString>& color);
// The body of a change: the task's fields that are set, `daily`, and always its whole flat step list.
OrderedJson v2PatchBody(const Todo& todo, bool reopen);

// The client of the v2 task, profile and draw endpoints.
class V2Repository {
public:
    explicit V2Repository(std::shared_ptr<HttpClient> client);

    // Null for any status but 201 and for a lost connection.
    QCoro::Task<std::optional<V2CreateResult>> createTasks(QList<Todo> todos);
    // Null for any status but 200 and for a lost connection.
    QCoro::Task<std::optional<Todo>> getTask(qint64 id);
    // Raises V2ApiException for a refused change; null for a lost connection or a task without id.
    QCoro::Task<std::optional<Todo>> updateTask(Todo todo, bool reopen = false);
    QCoro::Task<std::optional<Todo>> saveSubtasks(qint64 taskId, QList<Subtask> steps);
    // Raise V2ApiException when refused and HttpError when the service cannot be reached.
    QCoro::Task<V2CompleteResult> completeTask(qint64 id);
    QCoro::Task<V2CompleteResult> completeSubtask(qint64 taskId, qint64 stepId);
    // Never raise.
    QCoro::Task<std::optional<qint64>> getDrawCost();
    QCoro::Task<bool> setDrawCost(qint64 cost);
    // Raises V2ApiException when refused and HttpError when the service cannot be reached.
    QCoro::Task<V2DrawResult> draw();

    static V2CompleteResult _parseComplete(const HttpResponse& response);
    [[noreturn]] static void _throwIfError(const HttpResponse& response);

private:
    QCoro::Task<std::optional<Todo>> _patchTask(qint64 id, QByteArray body, const char* prefix);

    std::shared_ptr<HttpClient> m_client;
};

extern const state::Provider<std::shared_ptr<V2Repository>> v2RepositoryProvider;

} // namespace tandrel
