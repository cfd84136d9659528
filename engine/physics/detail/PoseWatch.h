#pragma once

#include "engine/core/Math.h"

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

private:
    struct Level {
        const SceneObject* object;
        const SceneObject* parent;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Level> m_levels;
};

} // namespace pa::detail
