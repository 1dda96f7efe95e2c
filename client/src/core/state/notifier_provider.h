/*
 * Adapts a Notifier subclass to the holder graph. The provider stores a factory, and each element
 * makes a notifier with it. The element then gives the notifier the container, its first state
 * from build, and a callback that turns setState into notifyChanged. Clearing unmounts and
 * detaches the notifier, so one still held elsewhere reports unmounted and its setState notifies
 * no one.
 */
#pragma once

#include "core/state/element.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <functional>
#include <memory>
#include <utility>

namespace tandrel::state {

template <class N>
class NotifierElement : public ElementBase {
public:
    using State = typename N::State;
    using Make = std::function<std::shared_ptr<N>()>;

    NotifierElement(Container& container, const ProviderBase& provider, Make make)
        : ElementBase(container, provider), m_make(std::move(make))
    {
    }

    const State& value() const { return m_notifier->state(); }
    std::shared_ptr<N> notifier() const { return m_notifier; }

    template <class F>
    std::function<void()> makeListener(F callback)
    {
        // Each listener remembers the state it last reported and hands over (that, current) before
        // storing current; a counter going from 3 to 4 calls back with (3, 4).
        return [this, previous = value(), callback = std::move(callback)]() mutable {
            State before = std::exchange(previous, value());
            callback(before, previous);
        };
    }

protected:
    void create(Ref& ref) override
    {
        auto notifier = m_make();
        notifier->m_container = &container();
        notifier->m_state.emplace(notifier->build(ref));
        // Attached only after the first state is in place, so building never triggers a
        // notification.
        notifier->m_onChanged = [this] { notifyChanged(); };
        notifier->m_mounted = true;
        m_notifier = std::move(notifier);
    }

    void clearValue() override
    {
        if (!m_notifier)
            return;
        // Detached before the reset, because the notifier is shared and may outlive this element.
        m_notifier->m_onChanged = nullptr;
        m_notifier->m_mounted = false;
        m_notifier.reset();
    }

private:
    Make m_make;
    std::shared_ptr<N> m_notifier;
};

// A holder that owns a state value and a notifier object with the operations that replace it.
template <class N>
class NotifierProvider : public ProviderBase {
public:
    using Element = NotifierElement<N>;
    using State = typename N::State;
    using Make = typename Element::Make;

    explicit NotifierProvider(std::string_view name, Disposal disposal = Disposal::Keep)
        : NotifierProvider(name, [] { return std::make_shared<N>(); }, disposal)
    {
    }

    NotifierProvider(std::string_view name, Make make, Disposal disposal = Disposal::Keep)
        : ProviderBase(name, disposal), m_make(std::move(make))
    {
    }

    std::unique_ptr<ElementBase> createElement(Container& container) const override
    {
        return std::make_unique<Element>(container, *this, m_make);
    }

private:
    Make m_make;
};

} // namespace tandrel::state
