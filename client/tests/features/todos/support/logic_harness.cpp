/*
 * Builds the harness's container with four overrides: a preference store in the temporary folder,
 * a clock that reads the harness's `now`, a seeded random generator, and the build's config aimed
 * at the fake service. It also defines the JSON builders tests use to script the service's
 * answers.
 */
#include "logic_harness.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace tandrel::testing {

LogicHarness::LogicHarness()
{
    preferences = std::shared_ptr<PreferenceStore>(PreferenceStore::open(m_folder.path()));
    AppConfig config = AppConfig::fromBuild();
    config.serviceUrl = service.url().toString();
    // The clock lambda reads `now` on every call, so a test moves the container's time by
    // assigning h.now. The lambda captures this, and the harness can be neither copied nor moved.
    // Seed 7 makes random draws repeat across runs.
    container = std::make_unique<state::Container>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(preferences),
        clockProvider.overrideWithValue([this] { return now; }),
        randomProvider.overrideWithValue(std::make_shared<QRandomGenerator>(7)),
        appConfigProvider.overrideWithValue(config),
    });
}

QJsonObject v1Todo(qint64 id, const QString& name, qint64 index)
{
    return QJsonObject{{u"id"_s, id}, {u"name"_s, name}, {u"content"_s, u""_s}, {u"level"_s, 1},
        {u"status"_s, 0}, {u"index"_s, index}, {u"color"_s, u"4294967295"_s}, {u"isDaily"_s, false}};
}

QJsonObject v1User(const QString& name, qint64 points, qint64 focusItemId, const QJsonArray& tips)
{
    return QJsonObject{{u"id"_s, 1}, {u"name"_s, name}, {u"createTime"_s, u"2026-01-01T00:00:00Z"_s},
        {u"focusItemId"_s, focusItemId}, {u"lastFocusTime"_s, u"2026-01-01T00:00:00Z"_s},
        {u"points"_s, points}, {u"tips"_s, tips}};
}

QJsonObject bundle(const QJsonValue& user, const QJsonArray& items, const QJsonArray& rewardItems,
    const QJsonArray& rewardPools, const QString& time)
{
    return QJsonObject{{u"user"_s, user}, {u"items"_s, items}, {u"rewardItems"_s, rewardItems},
        {u"rewardPools"_s, rewardPools}, {u"time"_s, time}};
}

QJsonObject v2Task(qint64 id, const QString& name, const QJsonObject& extra)
{
    QJsonObject task{{u"id"_s, id}, {u"name"_s, name}, {u"content"_s, u""_s}, {u"status"_s, 0},
        {u"isDaily"_s, false}, {u"subtasks"_s, QJsonArray()}};
    // Keys in extra override the defaults, e.g. {"status": 1} replaces status 0.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        task.insert(it.key(), it.value());
    return task;
}

QJsonObject completion(const QJsonObject& task, qint64 points, const QJsonArray& breakdown)
{
    // pointsDelta is always 5; only the new total `points` varies.
    return QJsonObject{{u"task"_s, task}, {u"pointsDelta"_s, 5}, {u"points"_s, points},
        {u"breakdown"_s, breakdown}};
}

QJsonObject v2Error(const QString& code, const QString& message)
{
    return QJsonObject{{u"error"_s, QJsonObject{{u"code"_s, code}, {u"message"_s, message}}}};
}

} // namespace tandrel::testing
