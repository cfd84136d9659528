#pragma once

// Engine-internal: how a ValueTween reads and writes through a getter and a setter.

#include <functional>

namespace pa {

/// Reads and writes through functions given by the caller.
template <class T> class FunctionAccess {
public:
    /// Animates through the given source.
    FunctionAccess(std::function<T()> get, std::function<void(T)> set)
        : m_get(std::move(get)), m_set(std::move(set)) {}

    /// The current value.
    T Get() const { return m_get ? m_get() : T{}; }
    /// Writes a new value.
    void Set(const T& v) const {
        if (m_set) m_set(v);
    }

private:
    std::function<T()> m_get;
    std::function<void(T)> m_set;
};

} // namespace pa
