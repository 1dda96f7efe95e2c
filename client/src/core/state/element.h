#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace tandrel::state {

class Container;
class ProviderBase;
class Ref;

// The live instance of one holder inside a container: its value or state, who it watches, who watches it.
class ElementBase {
public:
    ElementBase(Container& container, const ProviderBase& provider);
    virtual ~ElementBase();
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;

    const ProviderBase& provider() const { return m_provider; }
    Container& container() const { return m_container; }

    // Builds the value on first use; a build that throws leaves the element unbuilt.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }

    // Drops the current value (running clean-ups) and builds it again from scratch:
    // at once when someone listens or watches, otherwise on next use.
    void rebuild();

    // Runs clean-ups and forgets dependencies; the container destroys the element afterwards.
    void dispose();

    bool isKeptAlive() const { return !m_listeners.empty() || !m_dependents.empty(); }

    quint64 addListener(std::function<void()> listener);
    void removeListener(quint64 id);

    void addDependency(ElementBase& dependency);
    void addDisposer(std::function<void()> disposer) { m_disposers.push_back(std::move(disposer)); }

protected:
    virtual void create(Ref& ref) = 0;
    virtual void clearValue() = 0;

    // Tells listeners that the value changed, then rebuilds every holder that watches this one.
    void notifyChanged();

private:
    void releaseDependencies();
    void runDisposers();

    Container& m_container;
    const ProviderBase& m_provider;
    std::unique_ptr<Ref> m_ref;
    bool m_built = false;
    bool m_building = false;
    std::set<ElementBase*> m_dependencies;
    std::set<ElementBase*> m_dependents;
    // Shared so that a listener removed while it runs stays alive until it returns, keeping its own state.
    std::map<quint64, std::shared_ptr<std::function<void()>>> m_listeners;
    quint64 m_nextListenerId = 1;
    std::vector<std::function<void()>> m_disposers;
};

} // namespace tandrel::state
