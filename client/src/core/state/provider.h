#pragma once

#include <memory>
#include <string_view>

namespace tandrel::state {

class Container;
class ElementBase;

// Whether a holder lives as long as the container or only while someone listens to or watches it.
enum class Disposal { Keep, Auto };

// A holder definition: a global constant naming one holder. Its live value lives in a Container.
class ProviderBase {
public:
    ProviderBase(std::string_view name, Disposal disposal) : m_name(name), m_disposal(disposal) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    std::string_view name() const { return m_name; }
    bool autoDispose() const { return m_disposal == Disposal::Auto; }

    virtual std::unique_ptr<ElementBase> createElement(Container& container) const = 0;

private:
    std::string_view m_name;
    Disposal m_disposal;
};

} // namespace tandrel::state
