#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pa {
class SceneObject;
}

namespace pa::detail {

/// Remembers the local placement of an object and of its ancestors (up to a stop object) so that
/// a later check tells whether its world placement may have changed, without matrix work.
class PoseWatch {
public:
    enum class Change { None, Moved, Reparented };

    /// Records object and its ancestors below stop (nullptr: up to the root).
    void Capture(const SceneObject& object, const SceneObject* stop);
    /// Compares the recorded chain with the objects' current placement and parents.
    Change Check() const;
    /// True when the chain is empty (the object is the stop object itself).
    bool empty() const { return m_count == 0; }

private:
    struct Level {
        const SceneObject* object;
        const SceneObject* parent;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const Level& At(std::size_t i) const { return i < kInline ? m_inline[i] : m_more[i - kInline]; }

    // Most chains are one or two objects long: they live here, without a heap block to visit.
    static constexpr std::size_t kInline = 2;
    std::array<Level, kInline> m_inline{};
    std::vector<Level> m_more;
    std::size_t m_count = 0;
};

} // namespace pa::detail
