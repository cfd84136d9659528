/*
 * Adds an axis and an optional angle range to the settings a joint hands the physics world. The
 * setters store their values and call LimitsChanged, which resends the whole jointDef without
 * asking for a new rest pose.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

namespace pa {

void HingeJoint::Describe(TypeBuilder<HingeJoint>& t) {
    t.Inherit<Joint>();
    t.Field("axis", &HingeJoint::m_axis);
    t.Field("useLimits", &HingeJoint::m_useLimits);
    t.Field("minAngle", &HingeJoint::m_minAngle).Range(-180.0f, 180.0f);
    t.Field("maxAngle", &HingeJoint::m_maxAngle).Range(-180.0f, 180.0f);
}

void HingeJoint::SetAxis(const Vec3& axis) {
    m_axis = axis;
    LimitsChanged();
}

void HingeJoint::SetUseLimits(bool use) {
    m_useLimits = use;
    LimitsChanged();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    // Orders the pair first, then clamps: SetLimits(200, -30) stores -30 and 180.
    m_minAngle = std::clamp(std::min(minDegrees, maxDegrees), -180.0f, 180.0f);
    m_maxAngle = std::clamp(std::max(minDegrees, maxDegrees), -180.0f, 180.0f);
    LimitsChanged();
}

JointDef HingeJoint::jointDef() const {
    JointDef def = Joint::jointDef();
    def.kind = JointDef::Kind::Hinge;
    def.axis = m_axis;
    def.useLimits = m_useLimits;
    def.minAngle = m_minAngle;
    def.maxAngle = m_maxAngle;
    return def;
}

} // namespace pa
