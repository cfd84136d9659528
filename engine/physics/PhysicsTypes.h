#pragma once

namespace pa {

/// Registers the physics components (BoxCollider, SphereCollider, CapsuleCollider, Rigidbody,
/// BallJoint, HingeJoint, FixedJoint, Cloth) and the ClothPin record under their scene-file
/// names. The program calls it once at start-up; calling it again is
/// harmless.
void RegisterPhysicsTypes();

} // namespace pa
