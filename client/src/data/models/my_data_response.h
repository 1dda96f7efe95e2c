#pragma once

#include "data/models/reward_item.h"
#include "data/models/reward_pool.h"
#include "data/models/todo.h"
#include "data/models/user.h"
#include "data/ordered_json.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QList>

#include <exception>
#include <functional>
#include <optional>

namespace tandrel {

// The account data bundle: as the account-data endpoint answers it and as the local cache keeps it.
class MyDataResponse {
public:
    struct Fields {
        std::optional<User> user {};
        QList<Todo> items {};
        QList<RewardItem> rewardItems {};
        QList<RewardPool> rewardPools {};
        QDateTime time {}; // the service's clock at the time of the answer
    };

    MyDataResponse() = default;
    explicit MyDataResponse(Fields fields) : m_fields(std::move(fields)) { }

    const std::optional<User>& user() const { return m_fields.user; }
    const QList<Todo>& items() const { return m_fields.items; }
    const QList<RewardItem>& rewardItems() const { return m_fields.rewardItems; }
    const QList<RewardPool>& rewardPools() const { return m_fields.rewardPools; }
    const QDateTime& time() const { return m_fields.time; }

    // Never throws: when anything inside is unreadable it logs "Error parsing MyDataResponse: " and the
    // error, and gives the empty bundle whose time is `now()`.
    static MyDataResponse fromJson(const QJsonObject& json,
        const std::function<QDateTime()>& now = [] { return QDateTime::currentDateTime(); });
    // The same reading straight from JSON text, for large bundles: the tasks, nearly all of one, are read
    // without building a QJsonDocument first. Gives nullopt for text this reader cannot take (no JSON
    // object, or JSON it refuses such as invalid UTF-8); fromJson then decides what that text means.
    static std::optional<MyDataResponse> fromJsonText(QByteArrayView text,
        const std::function<QDateTime()>& now = [] { return QDateTime::currentDateTime(); });
    OrderedJson toJson() const;

    friend bool operator==(const MyDataResponse& a, const MyDataResponse& b);

private:
    // Throws JsonFormatError; `items`, when given, were read already and the member is not looked at.
    static MyDataResponse _read(const QJsonObject& json, std::optional<QList<Todo>> items);
    static MyDataResponse _unreadable(const std::exception& error, const std::function<QDateTime()>& now);

    Fields m_fields;
};

} // namespace tandrel
