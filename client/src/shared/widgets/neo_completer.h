#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace tandrel {

// A result that arrives once: the holder of the completer settles it with a value or an error, the first
// settlement wins, and any number of coroutines `co_await` it. Waiters resume from the event loop, never
// inside complete(), so a completion from a destructor or a click handler cannot re-enter its caller.
template <typename T>
class NeoCompleter {
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    NeoCompleter() : m_state(std::make_shared<State>()) {}

    bool isCompleted() const { return m_state->value.has_value() || m_state->error; }

    // Settles with a value; ignored once settled. Returns whether this call settled it.
    bool complete(T value)
    {
        if (isCompleted())
            return false;
        m_state->value.emplace(std::move(value));
        wake();
        return true;
    }

    // Settles with an error; ignored once settled. Returns whether this call settled it.
    bool completeError(std::exception_ptr error)
    {
        if (isCompleted())
            return false;
        m_state->error = std::move(error);
        wake();
        return true;
    }

    struct Awaiter {
        std::shared_ptr<State> state;

        bool await_ready() const noexcept { return state->value.has_value() || state->error; }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
        T await_resume() const
        {
            if (state->error)
                std::rethrow_exception(state->error);
            return *state->value;
        }
    };

    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    void wake()
    {
        for (const std::coroutine_handle<> waiter : std::exchange(m_state->waiters, {})) {
            if (QCoreApplication::instance())
                QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); },
                                          Qt::QueuedConnection);
            else
                waiter.resume();
        }
    }

    std::shared_ptr<State> m_state;
};

} // namespace tandrel
