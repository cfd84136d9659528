#pragma once

#include "engine/physics/PhysicsIds.h"
#include "engine/physics/ShapeDef.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PoseWatch.h"
#include "engine/physics/detail/ShapeGeometry.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <cstdint>
#include <memory>

namespace pa {
class Collider;
}

namespace pa::detail {

struct BodyEntity;

/// The physics side of one registered collider.
struct ColliderProxy {
    /// How the collider is represented in the Bullet world.
    enum class Mode : std::uint8_t {
        Unattached, ///< not yet placed (waiting for the next structure pass)
        Child,      ///< a child shape of its body's compound (solid collider on a body)
        Standalone, ///< its own collision object (static solid, or any trigger)
    };

    Collider* collider = nullptr; // the owner, named in hits and contacts
    ShapeDef def;                 // as the owner last handed it over
    ShapeId handle;               // the id the owner keeps
    std::uint32_t serial = 0;     // registration number: orders contact pairs
    std::size_t index = 0;        // position in the scene's proxy list
    Mode mode = Mode::Unattached;
    BodyEntity* body = nullptr; // the body it moves with (child or trigger), or nullptr
    int childIndex = -1;        // position in the body's compound
    bool builtTrigger = false;
    bool moved = false;                          // listed for the running Sync
    bool restructure = false;                    // listed for the next structure flush
    std::uint32_t querySlot = ~std::uint32_t{0}; // place in the scene's QueryStore, if stored

    std::unique_ptr<btCollisionShape> shape;
    Vec3 builtScale{0.0f}; // lossy scale the shape was built for
    bool shapeDirty = true;
    std::unique_ptr<btCollisionObject> object;           // Standalone only
    btTransform childLocal = btTransform::getIdentity(); // Child only: placement in the body

    PoseWatch pose;   // Standalone: chain to the root; Child: chain up to the body's object
    WorldShape local; // the shape around its own origin (scale applied)
    WorldShape world; // exact placed shape for queries
};

} // namespace pa::detail
