#pragma once

#include "engine/physics/Joint.h"

namespace pa {

/// Welds the two bodies together in the pose they have when the joint binds (a ragdoll's
/// torso parts, a prop stuck to an enemy).
class FixedJoint : public Joint {
public:
    /// The fields as scene files name them: the joint's.
    static void Describe(TypeBuilder<FixedJoint>& t);
    /// Every setting as the physics world is handed it.
    JointDef jointDef() const override;
};

} // namespace pa
