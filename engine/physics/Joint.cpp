#include "engine/physics/Joint.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace pa {

void Joint::Describe(TypeBuilder<Joint>& t) {
    t.Field("connectedBody", &Joint::m_connectedBody);
    t.Field("anchor", &Joint::m_anchor);
    t.Field("connectedAnchor", &Joint::m_connectedAnchor);
    t.Field("autoConnectedAnchor", &Joint::m_autoConnectedAnchor);
    t.Field("enableCollision", &Joint::m_enableCollision);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    m_connectedBody = Ref<Rigidbody>(body);
    m_hadConnection = body != nullptr;
    Rebind();
}

void Joint::SetAnchor(const Vec3& anchor) {
    m_anchor = anchor;
    Rebind();
}

void Joint::SetConnectedAnchor(const Vec3& anchor) {
    m_connectedAnchor = anchor;
    Rebind();
}

void Joint::SetAutoConnectedAnchor(bool automatic) {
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
    def.connectedAnchor = m_connectedAnchor;
    def.autoConnectedAnchor = m_autoConnectedAnchor;
    def.enableCollision = m_enableCollision;
    return def;
}

bool Joint::connected() const {
    return Physics::JointBound(*this);
}

void Joint::OnEnable() {
    m_hadConnection = static_cast<bool>(m_connectedBody);
    world().Service<Physics>().AddJoint(*this, jointDef());
}

void Joint::OnDisable() {
    if (auto* physics = world().FindService<Physics>()) physics->RemoveJoint(*this);
}

void Joint::OnFieldsChanged() {
    // The fields are plain members (the body's setter takes a pointer): what they hold now counts,
    // as at OnEnable, and the constraint is rebuilt from them with a new rest pose.
    m_hadConnection = static_cast<bool>(m_connectedBody);
    Rebind();
}

void Joint::LimitsChanged() {
    if (m_entity) world().Service<Physics>().JointChanged(*this, jointDef(), false);
}

void Joint::Rebind() {
    if (m_entity) world().Service<Physics>().JointChanged(*this, jointDef(), true);
}

} // namespace pa
