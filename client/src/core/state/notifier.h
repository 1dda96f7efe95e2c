#pragma once

#include <functional>
#include <optional>

namespace tandrel::state {

class Container;
class Ref;
template <class N>
class NotifierElement;

class NotifierBase {
public:
    NotifierBase() = default;
    virtual ~NotifierBase() = default;
    NotifierBase(const NotifierBase&) = delete;
    NotifierBase& operator=(const NotifierBase&) = delete;

    // False once the holder was reset or disposed: late results of this notifier must be dropped.
    bool mounted() const { return m_mounted; }

    // For reading other holders at the moment the notifier acts.
    Container& container() const { return *m_container; }

private:
    template <class N>
    friend class NotifierElement;

    Container* m_container = nullptr;
    bool m_mounted = false;
};

// Owns one immutable state value; replacing it notifies every listener and watcher once.
template <class S>
class Notifier : public NotifierBase {
public:
    using State = S;

    virtual S build(Ref& ref) = 0;

    const S& state() const { return *m_state; }

    void setState(S next)
    {
        m_state = std::move(next);
        if (m_onChanged)
            m_onChanged();
    }

private:
    template <class N>
    friend class NotifierElement;

    std::optional<S> m_state;
    std::function<void()> m_onChanged;
};

} // namespace tandrel::state
