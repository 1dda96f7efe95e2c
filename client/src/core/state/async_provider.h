/*
 * Turns a coroutine factory into a holder. Building sets the value to loading, stamps a fresh
 * generation and starts settle. Settle awaits the task and turns its result, or a std::exception,
 * into data or error. It writes that back only if the same provider's element still carries the
 * same generation, then notifies listeners and rebuilds dependents. The provider only stores the
 * factory and creates elements with it.
 */
#pragma once

#include "core/state/async_value.h"
#include "core/state/container.h"
#include "core/state/element.h"
#include "core/state/provider.h"

#include <QCoroTask>
#include <QPointer>

#include <exception>
#include <functional>

namespace tandrel::state {

namespace detail {
// Generations are unique across elements, so a late result never lands in a rebuilt or new element.
quint64 nextAsyncGeneration();
}

template <class T>
class AsyncElement : public ElementBase {
public:
    using Factory = std::function<QCoro::Task<T>(Ref&)>;

    AsyncElement(Container& container, const ProviderBase& provider, Factory factory)
        : ElementBase(container, provider), m_factory(std::move(factory))
    {
    }

    const AsyncValue<T>& value() const { return m_value; }

    template <class F>
    std::function<void()> makeListener(F callback)
    {
        // Reads m_value when called, so the callback sees the state after the change rather than
        // one remembered at subscription.
        return [this, callback = std::move(callback)]() { callback(m_value); };
    }

protected:
    void create(Ref& ref) override
    {
        m_value = AsyncValue<T>::loading();
        m_generation = detail::nextAsyncGeneration();
        // The container is passed as a QPointer and the element is looked up again later, because
        // the container may be destroyed or the element disposed before the work finishes.
        settle(QPointer<Container>(&container()), &provider(), m_generation, m_factory(ref));
    }

    void clearValue() override
    {
        m_value = AsyncValue<T>::loading();
        // Zero is never issued by nextAsyncGeneration, so a settle still running for the dropped
        // build always finds a mismatch.
        m_generation = 0;
    }

private:
    static QCoro::Task<> settle(QPointer<Container> container, const ProviderBase* provider, quint64 generation,
                                QCoro::Task<T> work)
    {
        auto result = AsyncValue<T>::loading();
        try {
            result = AsyncValue<T>::data(co_await std::move(work));
        } catch (const std::exception& error) {
            result = AsyncValue<T>::error(QString::fromUtf8(error.what()));
        }
        if (!container)
            co_return;
        auto* element = dynamic_cast<AsyncElement*>(container->find(*provider));
        // A mismatch means a newer build began since: build 5 finishing after build 6 started is
        // discarded.
        if (element == nullptr || element->m_generation != generation)
            co_return;
        element->m_value = std::move(result);
        element->notifyChanged();
    }

    Factory m_factory;
    AsyncValue<T> m_value = AsyncValue<T>::loading();
    quint64 m_generation = 0;
};

// A holder whose value is the result of an asynchronous computation: loading, then data or error.
// Never retried by itself; a reset or a change of a watched holder starts it again.
template <class T>
class AsyncProvider : public ProviderBase {
public:
    using Element = AsyncElement<T>;
    using Factory = typename Element::Factory;

    AsyncProvider(std::string_view name, Factory factory, Disposal disposal = Disposal::Keep)
        : ProviderBase(name, disposal), m_factory(std::move(factory))
    {
    }

    std::unique_ptr<ElementBase> createElement(Container& container) const override
    {
        return std::make_unique<Element>(container, *this, m_factory);
    }

private:
    Factory m_factory;
};

} // namespace tandrel::state
