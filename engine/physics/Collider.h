#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pa {

class Rigidbody;
namespace detail {
class PhysicsScene;
struct ColliderProxy;
} // namespace detail

/// Base of the collision shapes. A collider takes part in physics while it is enabled and its
/// object is active. It belongs to the nearest enabled Rigidbody on its object or an ancestor;
/// without one it is static and follows its transform when moved. A trigger reports contacts but
/// never pushes anything.
class Collider : public Component {
public:
    /// The fields every shape shares (isTrigger, center).
    static void Describe(TypeBuilder<Collider>& t);

    /// True when the collider only reports contacts (no collision response).
    bool isTrigger() const { return m_isTrigger; }
    /// Switches between trigger and solid; takes effect at the next query or step.
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    const Vec3& center() const { return m_center; }
    /// Moves the centre of the shape (local space).
    void SetCenter(const Vec3& center);
    /// The body this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;

    /// Joins the physics world.
    void OnEnable() override;
    /// Leaves the physics world.
    void OnDisable() override;

protected:
    /// Tells the physics world that the shape's dimensions changed.
    void ShapeChanged();

private:
    friend class detail::PhysicsScene;
    bool m_isTrigger = false;
    Vec3 m_center{0.0f};
    detail::ColliderProxy* m_proxy = nullptr;
};

} // namespace pa
