/*
 * Keeps one element per provider address. The element is created on first request, from an
 * override if one was given and otherwise from the provider. It is destroyed when deferred
 * disposal finds it unused or when the container closes. Subscription is the move-only handle
 * whose release unlistens, which may in turn schedule disposal.
 */
#include "core/state/container.h"

#include <QTimer>

namespace tandrel::state {

Container::Container(std::vector<Override> overrides, QObject* parent) : QObject(parent)
{
    // A second override for the same provider is ignored, since emplace keeps the first.
    for (auto& override : overrides)
        m_overrides.emplace(override.provider, std::move(override));
}

Container::~Container()
{
    // Set first so that disposals triggered while elements are torn down schedule no timers on
    // this container.
    m_closing = true;
    for (auto& [provider, element] : m_elements)
        element->dispose();
    m_elements.clear();
}

void Container::reset(const ProviderBase& provider)
{
    if (ElementBase* element = find(provider))
        element->rebuild();
}

ElementBase* Container::find(const ProviderBase& provider) const
{
    auto it = m_elements.find(&provider);
    return it == m_elements.end() ? nullptr : it->second.get();
}

ElementBase& Container::element(const ProviderBase& provider)
{
    if (ElementBase* existing = find(provider))
        return *existing;
    auto override = m_overrides.find(&provider);
    // Only creates the element; callers build it through ensureBuilt.
    auto element = override != m_overrides.end() ? override->second.create(*this) : provider.createElement(*this);
    return *m_elements.emplace(&provider, std::move(element)).first->second;
}

void Container::unlisten(const ProviderBase& provider, quint64 id)
{
    if (ElementBase* element = find(provider)) {
        element->removeListener(id);
        disposeLaterIfUnused(provider);
    }
}

void Container::disposeLaterIfUnused(const ProviderBase& provider)
{
    if (m_closing || !provider.autoDispose())
        return;
    // Deferred to the next turn of the event loop so that an element is never destroyed while it is
    // notifying, and a screen that is replaced by another watching the same holder keeps it.
    QTimer::singleShot(0, this, [this, &provider] { disposeIfUnused(provider); });
}

void Container::disposeIfUnused(const ProviderBase& provider)
{
    auto it = m_elements.find(&provider);
    // Checked again when the timer fires, so a holder that gained a listener or dependent in the
    // meantime survives.
    if (it == m_elements.end() || it->second->isKeptAlive())
        return;
    // Taken out of the map before dispose, so nothing reached during its disposal can find it.
    auto element = std::move(it->second);
    m_elements.erase(it);
    element->dispose();
}

Subscription::Subscription(Container* container, const ProviderBase* provider, quint64 id)
    : m_container(container), m_provider(provider), m_id(id)
{
}

Subscription::~Subscription()
{
    release();
}

Subscription::Subscription(Subscription&& other) noexcept
    : m_container(std::move(other.m_container)), m_provider(other.m_provider), m_id(other.m_id)
{
    // Cleared so the moved-from handle's destructor does not unlisten the id it handed over.
    other.m_container.clear();
    other.m_provider = nullptr;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // Drops this handle's own listener before taking over the other's.
        release();
        m_container = std::move(other.m_container);
        m_provider = other.m_provider;
        m_id = other.m_id;
        other.m_container.clear();
        other.m_provider = nullptr;
    }
    return *this;
}

void Subscription::release()
{
    // Skips a handle that was moved from or already released.
    if (m_container && m_provider != nullptr)
        m_container->unlisten(*m_provider, m_id);
    m_container.clear();
    m_provider = nullptr;
}

} // namespace tandrel::state
