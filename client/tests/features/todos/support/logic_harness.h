#pragma once

#include "fake_task_service.h"

#include "core/core_providers.h"
#include "core/state/container.h"
#include "core/storage.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <optional>

namespace tandrel::testing {

// A container wired to a fake task service, a private preference store and a clock the test moves.
// Everything else (HTTP client, repositories, AI client) is the real thing.
class LogicHarness {
    QTemporaryDir m_folder; // first in, last out: the store's file outlives the container

public:
    LogicHarness();
    LogicHarness(const LogicHarness&) = delete;
    LogicHarness& operator=(const LogicHarness&) = delete;

    FakeTaskService service;
    QDateTime now {QDate(2026, 3, 9), QTime(0, 5)}; // local time, just after midnight
    std::shared_ptr<PreferenceStore> preferences;
    std::unique_ptr<state::Container> container;

    template <class P>
    decltype(auto) read(const P& provider)
    {
        return container->read(provider);
    }
    template <class P>
    auto notifier(const P& provider)
    {
        return container->notifier(provider);
    }
};

// Runs the event loop until the coroutine has finished and gives its value; a test fails on a throw.
template <class T>
T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

// What a coroutine ended with: its value, or the exception it threw.
template <class T>
struct Caught {
    std::optional<T> value;
    std::exception_ptr error;

    template <class E>
    std::optional<E> errorAs() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

template <class T>
QCoro::Task<Caught<T>> catching(QCoro::Task<T> task)
{
    Caught<T> caught;
    try {
        caught.value.emplace(co_await std::move(task));
    } catch (...) {
        caught.error = std::current_exception();
    }
    co_return caught;
}

// As run(), for coroutines that may throw.
template <class T>
Caught<T> runCatching(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(catching(std::move(task)));
}

// JSON builders for the service's answers.
QJsonObject v1Todo(qint64 id, const QString& name, qint64 index = 0);
QJsonObject v1User(const QString& name, qint64 points = 0, qint64 focusItemId = 0,
    const QJsonArray& tips = {});
QJsonObject bundle(const QJsonValue& user, const QJsonArray& items, const QJsonArray& rewardItems = {},
    const QJsonArray& rewardPools = {}, const QString& time = QStringLiteral("2026-03-08T16:05:00Z"));
QJsonObject v2Task(qint64 id, const QString& name, const QJsonObject& extra = {});
QJsonObject completion(const QJsonObject& task, qint64 points, const QJsonArray& breakdown = {});
QJsonObject v2Error(const QString& code, const QString& message);

} // namespace tandrel::testing
