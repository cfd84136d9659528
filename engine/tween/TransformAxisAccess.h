#pragma once

// Engine-internal: how a ValueTween reads and writes one coordinate of a transform vector.

#include "engine/tween/TransformVectorAccess.h"

namespace pa {

/// Reads and writes one coordinate of a transform vector, leaving the other two as they are.
class TransformAxisAccess {
public:
    /// Animates through the given source.
    TransformAxisAccess(SceneObject& object, TransformChannel channel, int axis)
        : m_vector(object, channel), m_axis(axis) {}

    /// The current coordinate.
    float Get() const { return m_vector.Get()[m_axis]; }

    /// Writes a new coordinate.
    void Set(float v) const {
        Vec3 all = m_vector.Get();
        all[m_axis] = v;
        m_vector.Set(all);
    }

private:
    TransformVectorAccess m_vector;
    int m_axis;
};

} // namespace pa
