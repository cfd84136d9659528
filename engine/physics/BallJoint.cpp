/*
 * Adds a twist axis and two limit angles to the base joint. Each setter stores its value, the
 * angles clamped to 0..180 degrees, before calling LimitsChanged, so jointDef already reports the
 * new value by then.
 */
#include "engine/physics/BallJoint.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

namespace pa {

void BallJoint::Describe(TypeBuilder<BallJoint>& t) {
    t.Inherit<Joint>();
    t.Field("axis", &BallJoint::m_axis);
    t.Field("swingLimit", &BallJoint::m_swingLimit).Range(0.0f, 180.0f);
    t.Field("twistLimit", &BallJoint::m_twistLimit).Range(0.0f, 180.0f);
}

void BallJoint::SetAxis(const Vec3& axis) {
    m_axis = axis;
    LimitsChanged();
}

void BallJoint::SetSwingLimit(float degrees) {
    m_swingLimit = std::clamp(degrees, 0.0f, 180.0f);
    LimitsChanged();
}

void BallJoint::SetTwistLimit(float degrees) {
    m_twistLimit = std::clamp(degrees, 0.0f, 180.0f);
    LimitsChanged();
}

JointDef BallJoint::jointDef() const {
    // Starts from the base definition so that the settings shared by joints are kept.
    JointDef def = Joint::jointDef();
    def.kind = JointDef::Kind::Ball;
    def.axis = m_axis;
    def.swingLimit = m_swingLimit;
    def.twistLimit = m_twistLimit;
    return def;
}

} // namespace pa
