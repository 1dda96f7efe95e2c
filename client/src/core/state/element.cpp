/*
 * Runs the life cycle of an element. ensureBuilt calls the subclass's create with the element's
 * Ref, rejects cycles and undoes partial work when the build fails. Rebuild and dispose run
 * clean-ups, unlink dependencies and clear the value. notifyChanged calls listeners first and then
 * rebuilds dependents, which can cascade down the graph. Ref forwards its container and clean-ups
 * to its element.
 */
#include "core/state/element.h"

#include "core/state/container.h"

#include <stdexcept>
#include <string>

namespace tandrel::state {

ElementBase::ElementBase(Container& container, const ProviderBase& provider)
    : m_container(container), m_provider(provider), m_ref(std::make_unique<Ref>(*this))
{
}

ElementBase::~ElementBase() = default;

void ElementBase::ensureBuilt()
{
    if (m_built)
        return;
    // Reached when create, through Ref::watch, asks for a holder whose build is still running, for
    // example when A watches B and B watches A.
    if (m_building)
        throw std::logic_error("cyclic dependency while building " + std::string(m_provider.name()));
    m_building = true;
    try {
        create(*m_ref);
    } catch (...) {
        m_building = false;
        // Unlinks whatever was watched before the throw and runs its clean-ups, so the next
        // ensureBuilt starts from nothing.
        releaseDependencies();
        runDisposers();
        throw;
    }
    m_building = false;
    m_built = true;
}

void ElementBase::rebuild()
{
    if (!m_built)
        return;
    runDisposers();
    releaseDependencies();
    clearValue();
    m_built = false;
    if (isKeptAlive()) {
        ensureBuilt();
        // Notifying here also rebuilds this element's own dependents, so a reset spreads through
        // every holder that watches it.
        notifyChanged();
    }
}

void ElementBase::dispose()
{
    runDisposers();
    releaseDependencies();
    clearValue();
    m_built = false;
}

quint64 ElementBase::addListener(std::function<void()> listener)
{
    // Ids start at one and are never reused within an element, so a stale id cannot remove a newer
    // listener.
    const quint64 id = m_nextListenerId++;
    m_listeners.emplace(id, std::make_shared<std::function<void()>>(std::move(listener)));
    return id;
}

void ElementBase::removeListener(quint64 id)
{
    m_listeners.erase(id);
}

void ElementBase::addDependency(ElementBase& dependency)
{
    m_dependencies.insert(&dependency);
    dependency.m_dependents.insert(this);
}

void ElementBase::notifyChanged()
{
    // Listeners and rebuilt dependents may subscribe, unsubscribe or dispose holders while we walk,
    // so walk over snapshots and look every entry up again before using it.
    std::vector<quint64> ids;
    ids.reserve(m_listeners.size());
    for (const auto& [id, listener] : m_listeners)
        ids.push_back(id);
    for (quint64 id : ids) {
        auto it = m_listeners.find(id);
        if (it != m_listeners.end()) {
            const auto listener = it->second;
            (*listener)();
        }
    }

    std::vector<const ProviderBase*> dependents;
    for (ElementBase* dependent : m_dependents)
        dependents.push_back(&dependent->provider());
    for (const ProviderBase* provider : dependents) {
        if (ElementBase* dependent = m_container.find(*provider))
            dependent->rebuild();
    }
}

void ElementBase::releaseDependencies()
{
    const auto dependencies = std::move(m_dependencies);
    m_dependencies.clear();
    for (ElementBase* dependency : dependencies) {
        dependency->m_dependents.erase(this);
        // The former dependency may now be unwatched; it is checked on a later event-loop turn,
        // not here.
        m_container.disposeLaterIfUnused(dependency->provider());
    }
}

void ElementBase::runDisposers()
{
    // Moved out before running, so a clean-up that registers another disposer adds it to the fresh
    // list, not to the one being walked.
    auto disposers = std::move(m_disposers);
    m_disposers.clear();
    for (auto& disposer : disposers)
        disposer();
}

Container& Ref::container() const
{
    return m_element.container();
}

void Ref::onDispose(std::function<void()> cleanup)
{
    m_element.addDisposer(std::move(cleanup));
}

} // namespace tandrel::state
