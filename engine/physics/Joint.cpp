/*
 * Keeps the settings joints share and mirrors them into the physics world through an id held from
 * OnEnable to OnDisable. Setters store a value, then resend the whole definition through Rebind,
 * which asks for a new rest pose, or LimitsChanged, which keeps it. Without an id nothing is sent,
 * as OnEnable hands over the current fields. Changes that could lose the automatic connected point
 * first copy it back with KeepConnectedAnchor.
 */
#include "engine/physics/Joint.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace pa {

void Joint::Describe(TypeBuilder<Joint>& t) {
    t.Field("connectedBody", &Joint::m_connectedBody);
    t.Field("anchor", &Joint::m_anchor);
    // Goes through the accessors, so reading the field gives the point the physics world took
    // rather than the stored member.
    t.Field("connectedAnchor", &Joint::connectedAnchor, &Joint::SetConnectedAnchor);
    t.Field("autoConnectedAnchor", &Joint::m_autoConnectedAnchor);
    t.Field("enableCollision", &Joint::m_enableCollision);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    KeepConnectedAnchor();
    m_connectedBody = Ref<Rigidbody>(body);
    // Null here is a deliberate link to the world, so there is no named body whose loss could
    // break the joint.
    m_hadConnection = body != nullptr;
    Rebind();
}

void Joint::SetAnchor(const Vec3& anchor) {
    KeepConnectedAnchor();
    m_anchor = anchor;
    Rebind();
}

void Joint::SetConnectedAnchor(const Vec3& anchor) {
    m_connectedAnchor = anchor;
    Rebind();
}

Vec3 Joint::connectedAnchor() const {
    if (m_joint != JointId{}) {
        if (const auto* physics = world().FindService<Physics>()) {
            if (auto framed = physics->JointConnectedAnchor(m_joint)) return *framed;
        }
    }
    return m_connectedAnchor;
}

void Joint::KeepConnectedAnchor() {
    if (m_joint == JointId{}) return;
    if (const auto* physics = world().FindService<Physics>()) {
        // Leaves the stored point alone when the physics world has none to give, as before the
        // first bind.
        if (auto framed = physics->JointConnectedAnchor(m_joint)) m_connectedAnchor = *framed;
    }
}

void Joint::SetAutoConnectedAnchor(bool automatic) {
    KeepConnectedAnchor();
    m_autoConnectedAnchor = automatic;
    Rebind();
}

void Joint::SetEnableCollision(bool enable) {
    m_enableCollision = enable;
    LimitsChanged();
}

JointDef Joint::jointDef() const {
    JointDef def;
    def.connectedBody = m_connectedBody;
    def.hadConnection = m_hadConnection;
    def.anchor = m_anchor;
    def.connectedAnchor = connectedAnchor();
    def.autoConnectedAnchor = m_autoConnectedAnchor;
    def.enableCollision = m_enableCollision;
    return def;
}

bool Joint::connected() const {
    const auto* physics = m_joint != JointId{} ? world().FindService<Physics>() : nullptr;
    return physics && physics->JointBound(m_joint);
}

void Joint::OnEnable() {
    // Must precede jointDef, which copies this flag into the definition.
    m_hadConnection = static_cast<bool>(m_connectedBody);
    m_joint = world().Service<Physics>().AddJoint(*this, jointDef());
}

void Joint::OnDisable() {
    // The automatic connected point stays the joint's own, shown and saved.
    KeepConnectedAnchor();
    // Comes after KeepConnectedAnchor, since a removed id no longer yields the point.
    if (auto* physics = world().FindService<Physics>()) physics->RemoveJoint(m_joint);
    m_joint = {};
}

void Joint::OnFieldsChanged() {
    KeepConnectedAnchor();
    // The fields are plain members (the body's setter takes a pointer): what they hold now counts,
    // as at OnEnable, and the constraint is rebuilt from them with a new rest pose.
    m_hadConnection = static_cast<bool>(m_connectedBody);
    Rebind();
}

void Joint::LimitsChanged() {
    if (m_joint == JointId{}) return;
    if (auto* physics = world().FindService<Physics>())
        physics->SetJoint(m_joint, jointDef(), false);
}

void Joint::Rebind() {
    if (m_joint == JointId{}) return;
    if (auto* physics = world().FindService<Physics>())
        physics->SetJoint(m_joint, jointDef(), true);
}

} // namespace pa
