#pragma once

#include <QHashFunctions>

#include <optional>

namespace tandrel {

// Hash of a nullable field: an empty optional hashes like a fixed marker, a value like the value.
template <class T>
size_t hashOptional(const std::optional<T>& value, size_t seed = 0)
{
    using ::qHash; // the record overloads in this namespace would hide Qt's
    return value ? qHash(*value, seed) : qHash(nullptr, seed);
}

} // namespace tandrel
