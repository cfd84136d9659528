#pragma once

#include "engine/physics/Collider.h"

namespace pa {

/// A sphere around the centre; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    /// The fields as scene files name them: isTrigger, center, radius.
    static void Describe(TypeBuilder<SphereCollider>& t);

    /// Radius in local units.
    float radius() const { return m_radius; }
    /// Changes the radius; takes effect at the next query or step.
    void SetRadius(float radius);

    /// The shape as the physics world is handed it.
    ShapeDef shapeDef() const override;

private:
    float m_radius = 0.5f;
};

} // namespace pa
