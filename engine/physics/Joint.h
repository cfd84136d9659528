#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/JointDef.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/Rigidbody.h"

namespace pa {

/// Base of the joints. A joint links the Rigidbody on its own object to connectedBody, or to a
/// fixed point in the world while connectedBody is none. The pose the bodies have when the joint
/// first binds them is its rest pose: limits are measured from it.
///
/// The joint binds while it is enabled and both bodies are simulated. It lets go at once when
/// either body is disabled (and binds again, in the same rest pose, when it comes back) and for
/// good when the connected body is destroyed: it never falls back to the world then.
class Joint : public Component {
public:
    /// The fields every joint shares: connectedBody, anchor, connectedAnchor,
    /// autoConnectedAnchor, enableCollision.
    static void Describe(TypeBuilder<Joint>& t);

    /// The other body, or nullptr for the world (or once it is destroyed).
    Rigidbody* connectedBody() const { return m_connectedBody.get(); }
    /// Links to another body (nullptr: to the world); the joint binds afresh.
    void SetConnectedBody(Rigidbody* body);
    /// The joint's point in this object's local space.
    const Vec3& anchor() const { return m_anchor; }
    /// Moves the joint's point (local space); the joint binds afresh.
    void SetAnchor(const Vec3& anchor);
    /// The joint's point in the connected object's local space (world space without one); with
    /// autoConnectedAnchor it is the one the physics world took from the anchor when it bound.
    Vec3 connectedAnchor() const;
    /// Sets the connected point; the joint binds afresh.
    void SetConnectedAnchor(const Vec3& anchor);
    /// True when the connected point is taken from where the anchor is when the joint binds.
    bool autoConnectedAnchor() const { return m_autoConnectedAnchor; }
    /// Switches the automatic connected point.
    void SetAutoConnectedAnchor(bool automatic);
    /// True when the two linked bodies still collide with each other (default false).
    bool enableCollision() const { return m_enableCollision; }
    /// Lets the linked bodies collide or keeps them apart.
    void SetEnableCollision(bool enable);

    /// True while the joint binds its bodies in the simulation.
    bool connected() const;
    /// The id the physics world knows the joint by while it is enabled (none otherwise).
    JointId jointId() const { return m_joint; }

    /// Asks the physics world to bind the joint.
    void OnEnable() override;
    /// Lets go of the bodies.
    void OnDisable() override;
    /// A file, a clone or an inspector edit wrote the fields directly: bind again with them.
    void OnFieldsChanged() override;

    /// Every setting as the physics world is handed it; each kind of joint adds its own.
    virtual JointDef jointDef() const;

protected:
    /// Tells the physics world that a limit or axis changed (the rest pose is kept).
    void LimitsChanged();

private:
    void Rebind();
    /// Stores the automatic connected point the physics world holds for the joint, before a
    /// change would make it take a new one or let it go.
    void KeepConnectedAnchor();

    Ref<Rigidbody> m_connectedBody;
    Vec3 m_anchor{0.0f};
    Vec3 m_connectedAnchor{0.0f};
    bool m_autoConnectedAnchor = true;
    bool m_enableCollision = false;
    bool m_hadConnection = false; // a connected body was named: its loss breaks the joint
    JointId m_joint;              // while enabled
};

} // namespace pa
