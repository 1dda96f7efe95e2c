/*
 * Provider keeps a factory and, through createElement, gives each Container its own ValueElement,
 * which runs the factory in create and holds the result until clearValue empties it.
 * overrideWithValue yields an Override whose builder makes an element that ignores its Ref and
 * returns one fixed value.
 */
#pragma once

#include "core/state/element.h"
#include "core/state/override.h"
#include "core/state/provider.h"

#include <functional>
#include <optional>

namespace tandrel::state {

template <class T>
class ValueElement : public ElementBase {
public:
    using Factory = std::function<T(Ref&)>;

    ValueElement(Container& container, const ProviderBase& provider, Factory factory)
        : ElementBase(container, provider), m_factory(std::move(factory))
    {
    }

    // Dereferences the held optional, so it may only be called between create and clearValue.
    T value() const { return *m_value; }

    template <class F>
    std::function<void()> makeListener(F callback)
    {
        // The listener reads the value when it runs, not when it is made; it captures this
        // element, which must outlive the listener.
        return [this, callback = std::move(callback)]() { callback(*m_value); };
    }

protected:
    void create(Ref& ref) override { m_value = m_factory(ref); }
    void clearValue() override { m_value.reset(); }

private:
    Factory m_factory;
    std::optional<T> m_value;
};

// A read-only holder: built on first use from other holders, rebuilt when a watched holder changes.
template <class T>
class Provider : public ProviderBase {
public:
    using Element = ValueElement<T>;
    using Factory = typename Element::Factory;

    Provider(std::string_view name, Factory factory, Disposal disposal = Disposal::Keep)
        : ProviderBase(name, disposal), m_factory(std::move(factory))
    {
    }

    std::unique_ptr<ElementBase> createElement(Container& container) const override
    {
        return std::make_unique<Element>(container, *this, m_factory);
    }

    Override overrideWithValue(T value) const
    {
        return Override{this, [this, value](Container& container) -> std::unique_ptr<ElementBase> {
                            return std::make_unique<Element>(container, *this, [value](Ref&) { return value; });
                        }};
    }

private:
    Factory m_factory;
};

} // namespace tandrel::state
