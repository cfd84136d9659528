/*
 * Links a collision shape to the physics scene: enabling adds it, disabling removes it, and
 * setters report changes in between. Reports are sent only while m_proxy is set; before that a
 * setter just stores its value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/PhysicsScene.h"

namespace pa {

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger, &Collider::SetTrigger);
    t.Field("center", &Collider::center, &Collider::SetCenter);
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same mode again returns early and sends no notice.
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    if (m_proxy) world().Service<Physics>().scene().ModeChanged(*this);
}

void Collider::SetCenter(const Vec3& center) {
    m_center = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return detail::PhysicsScene::FindBody(*this);
}

void Collider::OnEnable() {
    world().Service<Physics>().scene().AddCollider(*this);
}

void Collider::OnDisable() {
    // The physics service may already be gone here, so it is looked up and checked for null.
    if (auto* physics = world().FindService<Physics>()) physics->scene().RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (m_proxy) world().Service<Physics>().scene().ShapeChanged(*this);
}

} // namespace pa
