#pragma once

#include "core/http_client.h"
#include "core/state/value_provider.h"
#include "data/models/tip.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>

#include <memory>
#include <optional>

namespace tandrel {

// The tip list endpoint: the whole list is replaced at once.
class TipRepository {
public:
    explicit TipRepository(std::shared_ptr<HttpClient> client);

    // The tips as stored, or null (any status but 200 with a list, or a lost connection).
    QCoro::Task<std::optional<QList<Tip>>> setTips(QList<Tip> tips);

    // Every element must be an object with text-or-null `content` and `confirmation`.
    static QList<Tip> _parseTips(const QJsonArray& list);

private:
    std::shared_ptr<HttpClient> m_client;
};

extern const state::Provider<std::shared_ptr<TipRepository>> tipRepositoryProvider;

} // namespace tandrel
