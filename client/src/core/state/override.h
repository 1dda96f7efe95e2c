#pragma once

#include <functional>
#include <memory>

namespace tandrel::state {

class Container;
class ElementBase;
class ProviderBase;

// Replaces how one holder is built, for the whole life of a container.
struct Override {
    const ProviderBase* provider;
    std::function<std::unique_ptr<ElementBase>(Container&)> create;
};

} // namespace tandrel::state
