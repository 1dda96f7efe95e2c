#pragma once

#include <functional>

namespace tandrel::state {

class Container;
class ElementBase;

// What a holder's factory (or a notifier's build) is given: watch other holders, read them once, register
// clean-ups. It stays valid as long as its holder lives, so asynchronous factories may keep it.
class Ref {
public:
    explicit Ref(ElementBase& element) : m_element(element) {}

    Container& container() const;

    // Reads a holder and rebuilds this one whenever it changes.
    template <class P>
    decltype(auto) watch(const P& provider);

    // Reads a holder once, without subscribing.
    template <class P>
    decltype(auto) read(const P& provider);

    void onDispose(std::function<void()> cleanup);

private:
    ElementBase& m_element;
};

} // namespace tandrel::state
