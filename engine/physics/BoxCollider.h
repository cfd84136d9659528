#pragma once

#include "engine/physics/Collider.h"

namespace pa {

/// A box of the given size around the centre, in the object's local space (scaled by the object).
class BoxCollider : public Collider {
public:
    /// The fields as scene files name them: isTrigger, center, size.
    static void Describe(TypeBuilder<BoxCollider>& t);

    /// Full edge lengths of the box (local space).
    const Vec3& size() const { return m_size; }
    /// Resizes the box; takes effect at the next query or step.
    void SetSize(const Vec3& size);

    /// The shape as the physics world is handed it.
    ShapeDef shapeDef() const override;

private:
    Vec3 m_size{1.0f};
};

} // namespace pa
