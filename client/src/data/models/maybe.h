#pragma once

#include <optional>
#include <utility>

namespace tandrel {

// An argument of copyWith for a nullable field: left out (the old value stays), given a value, or given as
// null (the field is cleared). Write `{}` or leave it out for "not given" and `std::nullopt` for null.
template <class T>
class Maybe {
public:
    Maybe() = default;
    Maybe(std::nullopt_t) : m_given(true) { }
    Maybe(T value) : m_given(true), m_value(std::move(value)) { }
    Maybe(std::optional<T> value) : m_given(true), m_value(std::move(value)) { }

    bool given() const { return m_given; }
    const std::optional<T>& value() const { return m_value; }

    std::optional<T> orElse(const std::optional<T>& current) const { return m_given ? m_value : current; }

private:
    bool m_given = false;
    std::optional<T> m_value;
};

} // namespace tandrel
