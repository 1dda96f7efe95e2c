#pragma once

#include "core/state/element.h"
#include "core/state/override.h"
#include "core/state/provider.h"
#include "core/state/ref.h"
#include "core/state/subscription.h"

#include <QObject>

#include <memory>
#include <unordered_map>
#include <vector>

namespace tandrel::state {

// The registry of live holders. Lives as long as the application; everything in it runs on the UI thread.
class Container : public QObject {
    Q_OBJECT

public:
    explicit Container(std::vector<Override> overrides = {}, QObject* parent = nullptr);
    ~Container() override;

    // The current value or state of a holder, built first if needed.
    template <class P>
    decltype(auto) read(const P& provider)
    {
        auto& element = typedElement(provider);
        element.ensureBuilt();
        disposeLaterIfUnused(provider);
        return element.value();
    }

    // The notifier object of a notifier holder, for calling its operations.
    template <class P>
    auto notifier(const P& provider)
    {
        auto& element = typedElement(provider);
        element.ensureBuilt();
        disposeLaterIfUnused(provider);
        return element.notifier();
    }

    // Calls back on every change: notifiers with (previous, next) state, other holders with the new value.
    template <class P, class F>
    [[nodiscard]] Subscription listen(const P& provider, F callback)
    {
        auto& element = typedElement(provider);
        element.ensureBuilt();
        const quint64 id = element.addListener(element.makeListener(std::move(callback)));
        return Subscription(this, &provider, id);
    }

    // Back to the initial state: the holder is built again from scratch.
    void reset(const ProviderBase& provider);

    ElementBase* find(const ProviderBase& provider) const;
    ElementBase& element(const ProviderBase& provider);
    void unlisten(const ProviderBase& provider, quint64 id);
    void disposeLaterIfUnused(const ProviderBase& provider);

private:
    template <class P>
    typename P::Element& typedElement(const P& provider)
    {
        return static_cast<typename P::Element&>(element(provider));
    }

    void disposeIfUnused(const ProviderBase& provider);

    std::unordered_map<const ProviderBase*, std::unique_ptr<ElementBase>> m_elements;
    std::unordered_map<const ProviderBase*, Override> m_overrides;
    bool m_closing = false;
};

template <class P>
decltype(auto) Ref::watch(const P& provider)
{
    auto& dependency = static_cast<typename P::Element&>(container().element(provider));
    dependency.ensureBuilt();
    m_element.addDependency(dependency);
    return dependency.value();
}

template <class P>
decltype(auto) Ref::read(const P& provider)
{
    return container().read(provider);
}

} // namespace tandrel::state
