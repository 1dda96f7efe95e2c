#pragma once

#include <QPointer>

namespace tandrel::state {

class Container;
class ProviderBase;

// Keeps one listener registered (and an auto-disposed holder alive) until it is destroyed or released.
class Subscription {
public:
    Subscription() = default;
    Subscription(Container* container, const ProviderBase* provider, quint64 id);
    ~Subscription();
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void release();
    bool isActive() const { return m_container && m_provider != nullptr; }

private:
    QPointer<Container> m_container;
    const ProviderBase* m_provider = nullptr;
    quint64 m_id = 0;
};

} // namespace tandrel::state
