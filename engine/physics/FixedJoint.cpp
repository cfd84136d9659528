#include "engine/physics/FixedJoint.h"

namespace pa {

void FixedJoint::Describe(TypeBuilder<FixedJoint>& t) {
    t.Inherit<Joint>();
}

} // namespace pa
