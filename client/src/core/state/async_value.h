/*
 * Holds one of three states and is made only through the loading, data and error factories. It
 * keeps a value only for data and a message only for error.
 */
#pragma once

#include <QString>

#include <optional>

namespace tandrel::state {

// What watchers of an asynchronous holder see: still loading, a value, or an error text.
template <class T>
class AsyncValue {
public:
    enum class Status { Loading, Data, Error };

    // Loading and error carry no T, so T need not be default-constructible.
    static AsyncValue loading() { return AsyncValue(Status::Loading, std::nullopt, {}); }
    static AsyncValue data(T value) { return AsyncValue(Status::Data, std::move(value), {}); }
    static AsyncValue error(QString message) { return AsyncValue(Status::Error, std::nullopt, std::move(message)); }

    Status status() const { return m_status; }
    bool isLoading() const { return m_status == Status::Loading; }
    bool hasValue() const { return m_status == Status::Data; }
    bool hasError() const { return m_status == Status::Error; }
    // Requires hasValue(); for loading or error the optional is empty.
    const T& value() const { return *m_value; }
    // Empty unless the status is Error.
    const QString& error() const { return m_error; }

private:
    AsyncValue(Status status, std::optional<T> value, QString error)
        : m_status(status), m_value(std::move(value)), m_error(std::move(error))
    {
    }

    Status m_status;
    std::optional<T> m_value;
    QString m_error;
};

} // namespace tandrel::state
