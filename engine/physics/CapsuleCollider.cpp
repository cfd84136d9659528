/*
 * Adds radius, length and axis to the shared collider definition. Each setter stores its value as
 * given and then calls ShapeChanged, which does nothing while the collider is disabled, as
 * enabling reads the whole shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    t.Field("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    t.Field("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

std::array<std::pair<const char*, CapsuleCollider::Axis>, 3> DescribeEnum(CapsuleCollider::Axis) {
    return {{{"X", CapsuleCollider::Axis::X},
             {"Y", CapsuleCollider::Axis::Y},
             {"Z", CapsuleCollider::Axis::Z}}};
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    m_direction = axis;
    ShapeChanged();
}

ShapeDef CapsuleCollider::shapeDef() const {
    ShapeDef def = Collider::shapeDef();
    def.kind = ShapeDef::Kind::Capsule;
    def.radius = m_radius;
    def.height = m_height;
    // The enumerators' values serve as the axis index, so Axis::Y is handed over as 1; renumbering
    // the enum would turn capsules.
    def.axis = static_cast<int>(m_direction);
    return def;
}

} // namespace pa
