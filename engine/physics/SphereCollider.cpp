/*
 * Adds a radius to what Collider already describes: SetRadius stores it as given and calls
 * ShapeChanged, and shapeDef writes kind and radius over the base's definition.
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

ShapeDef SphereCollider::shapeDef() const {
    ShapeDef def = Collider::shapeDef();
    def.kind = ShapeDef::Kind::Sphere;
    def.radius = m_radius;
    return def;
}

} // namespace pa
