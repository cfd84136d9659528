/*
 * Takes the base joint's definition and marks it as Fixed, adding no settings of its own.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void FixedJoint::Describe(TypeBuilder<FixedJoint>& t) {
    t.Inherit<Joint>();
}

JointDef FixedJoint::jointDef() const {
    JointDef def = Joint::jointDef();
    def.kind = JointDef::Kind::Fixed;
    return def;
}

} // namespace pa
