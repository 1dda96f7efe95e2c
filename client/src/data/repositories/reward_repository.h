#pragma once

#include "core/http_client.h"
#include "core/state/value_provider.h"
#include "data/models/reward_pool.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QStringList>

#include <memory>
#include <optional>

namespace tandrel {

// The legacy points, pool and inventory endpoints. No call raises for a status or a lost connection.
class RewardRepository {
public:
    explicit RewardRepository(std::shared_ptr<HttpClient> client);

    // Adds `amount` hundredths of a point; the new balance in hundredths, or null.
    QCoro::Task<std::optional<qint64>> addPoints(qint64 amount);
    // Replaces the whole pool; the pool as stored, or null.
    QCoro::Task<std::optional<RewardPool>> savePool(QStringList rewards);
    QCoro::Task<bool> deleteItem(qint64 id);

    // An integer as it is, another number truncated, a text holding a decimal integer (blanks around it
    // allowed); null for anything else.
    static std::optional<qint64> _parseInt(const QJsonValue& value);

private:
    std::shared_ptr<HttpClient> m_client;
};

extern const state::Provider<std::shared_ptr<RewardRepository>> rewardRepositoryProvider;

} // namespace tandrel
