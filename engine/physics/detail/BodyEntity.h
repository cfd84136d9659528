#pragma once

#include "engine/physics/BodyDef.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PoseWatch.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace pa {
class Rigidbody;
}

namespace pa::detail {

struct ColliderProxy;
struct JointEntity;

/// The physics side of one registered Rigidbody: a Bullet rigid body whose compound shape holds
/// the body's solid colliders. Its triggers are standalone objects that follow it.
struct BodyEntity {
    Rigidbody* rigidbody = nullptr; // the owner, named in hits and contacts
    BodyDef def;                    // as the owner last handed it over
    BodyId handle;                  // the id the owner keeps
    std::size_t index = 0;          // position in the scene's body list
    int depth = 0;                  // depth of the object in its tree (parents write back first)
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderProxy*> children; // compound order; nullptr for removed ones
    std::vector<ColliderProxy*> triggers;
    std::vector<JointEntity*> joints; // bound joints holding it (kept by the JointSet)
    bool inWorld = false;
    bool rebuild = true;         // compound or mode must be rebuilt
    bool kinematic = false;      // mode the Bullet body is built for
    bool continuous = false;     // swept between steps (Rigidbody::SetContinuous)
    bool moved = false;          // listed for the running Sync
    bool refit = false;          // its bounds follow its moved colliders in the running Sync
    bool childrenPlaced = false; // the running Sync placed every child with the body
    PoseWatch pose;              // chain from the body's object to the root
};

} // namespace pa::detail
