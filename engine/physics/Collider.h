#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/ShapeDef.h"

namespace pa {

class Rigidbody;

/// Base of the collision shapes. A collider takes part in physics while it is enabled and its
/// object is active. It belongs to the nearest enabled Rigidbody on its object or an ancestor;
/// without one it is static and follows its transform when moved. A trigger reports contacts but
/// never pushes anything.
///
/// The physics world never looks into a collider: the collider hands it a ShapeDef when enabled
/// and again whenever a value changes, and keeps the id it got back.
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

    /// The shape as the physics world is handed it: the trigger flag and centre, and each
    /// shape's own geometry (a bare collider is the smallest sphere).
    virtual ShapeDef shapeDef() const;

protected:
    /// Hands the physics world the shape's new definition (a dimension changed).
    void ShapeChanged();

private:
    bool m_isTrigger = false;
    Vec3 m_center{0.0f};
    ShapeId m_shape; // names nothing while disabled
};

} // namespace pa
