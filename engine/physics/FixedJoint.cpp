/*
 * Describes FixedJoint to the type system; its fields are exactly Joint's.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void FixedJoint::Describe(TypeBuilder<FixedJoint>& t) {
    t.Inherit<Joint>();
}

} // namespace pa
