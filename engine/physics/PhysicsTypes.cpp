/*
 * Enters the concrete physics types in the global TypeRegistry. The base Joint has no entry of its
 * own; hinge and fixed joints pull in its fields through Inherit in their Describe.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/ClothFollower.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace pa {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    // The strings are what scene files store, so changing one breaks files that use the old name.
    r.AddComponent<BoxCollider>("BoxCollider");
    r.AddComponent<SphereCollider>("SphereCollider");
    r.AddComponent<CapsuleCollider>("CapsuleCollider");
    r.AddComponent<Rigidbody>("Rigidbody");
    r.AddComponent<BallJoint>("BallJoint");
    r.AddComponent<HingeJoint>("HingeJoint");
    r.AddComponent<FixedJoint>("FixedJoint");
    r.AddComponent<Cloth>("Cloth");
    r.AddRecord<ClothPin>("ClothPin");
    r.AddComponent<ClothFollower>("ClothFollower");
}

} // namespace pa
