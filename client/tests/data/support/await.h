#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace tandrel::testing {

// What a coroutine ended with: its value or the exception it threw.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;

    // Rethrows the exception so that QVERIFY_THROWS_EXCEPTION and friends can look at it.
    void rethrow() const
    {
        if (error)
            std::rethrow_exception(error);
    }
};

template <>
struct Outcome<void> {
    bool done = false;
    std::exception_ptr error;

    void rethrow() const
    {
        if (error)
            std::rethrow_exception(error);
    }
};

namespace detail {

template <class T>
QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.done = true;
        } else {
            outcome.value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace detail

// Runs the event loop until the coroutine ends. (QCoro::waitFor alone never returns when it throws.)
template <class T>
Outcome<T> await(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(detail::capture(std::move(task)));
}

// The exception of an outcome as E, or null when it ended otherwise.
template <class E, class T>
std::optional<E> errorAs(const Outcome<T>& outcome)
{
    if (!outcome.error)
        return std::nullopt;
    try {
        std::rethrow_exception(outcome.error);
    } catch (const E& error) {
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace tandrel::testing
