/*
 * Keeps the sphere's radius; code and scene files both set it through SetRadius, which reports the
 * shape change.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

} // namespace pa
