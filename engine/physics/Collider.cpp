/*
 * Keeps one shape in the physics world while the collider is enabled. OnEnable stores the id that
 * AddShape returns, ShapeChanged sends the full definition again under that id, and OnDisable
 * clears it. Since shapeDef is virtual, the dimensions of derived shapes travel the same way.
 */
#include "engine/physics/Collider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace pa {

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger, &Collider::SetTrigger);
    t.Field("center", &Collider::center, &Collider::SetCenter);
}

void Collider::SetTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    m_center = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    const Physics* physics = world().FindService<Physics>();
    return physics ? physics->BodyAbove(object()) : nullptr;
}

ShapeDef Collider::shapeDef() const {
    // Kind and dimensions stay at their ShapeDef defaults; derived shapes call this first and then
    // fill in their own.
    ShapeDef def;
    def.isTrigger = m_isTrigger;
    def.center = m_center;
    return def;
}

void Collider::OnEnable() {
    m_shape = world().Service<Physics>().AddShape(*this, shapeDef());
}

void Collider::OnDisable() {
    if (auto* physics = world().FindService<Physics>()) physics->RemoveShape(m_shape);
    m_shape = {};
}

void Collider::ShapeChanged() {
    if (m_shape == ShapeId{}) return; // not in the physics world: it reads the shape when enabled
    if (auto* physics = world().FindService<Physics>()) physics->SetShape(m_shape, shapeDef());
}

} // namespace pa
