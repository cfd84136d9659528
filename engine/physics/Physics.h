#pragma once

#include "engine/core/Math.h"
#include "engine/core/WorldService.h"
#include "engine/physics/BodyDef.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeDef.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace pa {

class Cloth;
struct ClothDef;
struct ClothNodes;
class Collider;
class Joint;
struct JointDef;
class Rigidbody;
class SceneObject;
namespace detail {
class PhysicsScene;
}

/// Bit n selects layer n (`1 << layer`).
using LayerMask = std::uint32_t;

/// The physics of one world: steps the bodies, joints and cloths after each round of
/// FixedUpdate, delivers trigger and collision contacts, and answers ray casts and sphere sweeps
/// (cloths are not queried). Which layers meet is set here. Reach it through
/// `world.Service<Physics>()`; colliders, bodies, joints and cloths register themselves.
class Physics : public WorldService {
public:
    /// Every layer.
    static constexpr LayerMask kAllLayers = 0xffffffffu;
    /// The layer that pointer picking skips.
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer but "Ignore Raycast".
    static constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);
    /// A query distance without limit.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// A caller's look at a collider (and the object it is on) that a query asks about: true takes
    /// it. It must only look: a query may ask about colliders it then finds out of reach.
    using ColliderTest = std::function<bool(Collider& collider, SceneObject& object)>;

    /// Creates an empty physics world (World::Service does this on first use).
    explicit Physics(World& world);
    ~Physics() override;

    /// Acceleration of gravity (default (0, -9.81, 0)).
    Vec3 gravity() const;
    /// Changes gravity for every body.
    void SetGravity(const Vec3& gravity);
    /// Whether every query first brings moved colliders up to date (default true).
    bool autoSyncTransforms() const { return m_autoSync; }
    /// Turns the automatic update before queries on or off (SyncTransforms still works).
    void SetAutoSyncTransforms(bool on) { m_autoSync = on; }
    /// Brings colliders and bodies up to date with their transforms and component settings.
    void SyncTransforms();

    /// Sets whether the solid shapes of layers a and b (0..31) collide; every pair does by
    /// default. A body's solid shapes count as its object's layer. Takes effect at the next step,
    /// for bodies already touching too; queries keep using their own masks.
    void SetLayerCollision(int a, int b, bool collide);
    /// Whether the solid shapes of layers a and b collide (false for a layer outside 0..31).
    bool LayersCollide(int a, int b) const;
    /// Sets whether trigger contacts between layers a and b are reported (every pair by default).
    void SetLayerTriggerContacts(int a, int b, bool report);
    /// Whether trigger contacts between layers a and b are reported.
    bool LayersReportTriggers(int a, int b) const;

    /// Sets whether two solid shapes that nothing can push, each on a kinematic body or a static
    /// collider, find their contact points and report collision contacts to each other (they do
    /// by default). Off, such a pair still meets as before, so that the step treats every other
    /// pair exactly as it would, but it costs no contact test and raises no collision event.
    /// Applies to pairs that begin to touch after the change.
    void SetKinematicContacts(bool report);
    /// Whether pairs that nothing can push report collision contacts.
    bool kinematicContacts() const;

    /// Casts a ray and fills hit with the nearest collider it enters within maxDistance on the
    /// layers of mask; colliders the ray starts inside are not hit. Returns whether it hit.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                 bool hitTriggers = true);
    /// Raycast along a Ray.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kDefaultRaycastLayers, bool hitTriggers = true);
    /// Every collider the ray enters within maxDistance, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kInfinity,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       bool hitTriggers = true);
    /// Sweeps a sphere of radius from origin along direction for maxDistance and returns every
    /// collider it touches, those overlapping it at the start included (distance 0), nearest first;
    /// colliders at exactly the same distance come in the order they were enabled.
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance = kInfinity,
                                          LayerMask mask = kDefaultRaycastLayers,
                                          bool hitTriggers = true);
    /// Fills hit with the first of SphereCastAll's hits that accept takes and returns true, or
    /// returns false. accept is asked first and the colliders it refuses are never measured, so a
    /// search that refuses most of a crowd costs little.
    bool SphereCastFirst(const Vec3& origin, float radius, const Vec3& direction,
                         const ColliderTest& accept, RaycastHit& hit, float maxDistance = kInfinity,
                         LayerMask mask = kDefaultRaycastLayers, bool hitTriggers = true);

    /// Whether sphere sweeps read the physics world's compact copy of the placed shapes (default
    /// true), which costs a crowd far less than the broadphase; both give the same hits.
    bool compactSweeps() const;
    /// Sends sphere sweeps through the compact copy or through the broadphase.
    void SetCompactSweeps(bool on);

    /// Steps the simulation and delivers the contacts of the step.
    void OnFixedStep(float dt) override;

    // The shapes and bodies of the simulation, made from plain definitions. Components register
    // themselves through these; the ids they get back are checked on every use, and a stale id
    // does nothing.

    /// Starts simulating a shape; owner is the collider that hits and contacts name.
    ShapeId AddShape(Collider& owner, const ShapeDef& def);
    /// Stops simulating a shape.
    void RemoveShape(ShapeId id);
    /// Hands a shape its new definition, read whole; takes effect at the next query or step.
    void SetShape(ShapeId id, const ShapeDef& def);
    /// Starts simulating a body on owner's object; its colliders and those below join it.
    BodyId AddBody(Rigidbody& owner, const BodyDef& def);
    /// Stops simulating a body; its colliders become static or join a body further up. Returns
    /// how a dynamic body was moving (nothing for a kinematic body or a stale id).
    std::optional<BodyMotion> RemoveBody(BodyId id);
    /// Hands a body its settings, read whole; a switch between kinematic and dynamic is applied at
    /// once and leaves the body at rest (the velocities of def are not applied).
    void SetBody(BodyId id, const BodyDef& def);
    /// Linear velocity of a body (zero for a stale id).
    Vec3 BodyVelocity(BodyId id) const;
    /// Sets the linear velocity of a body and wakes it.
    void SetBodyVelocity(BodyId id, const Vec3& velocity);
    /// Angular velocity of a body (zero for a stale id).
    Vec3 BodyAngularVelocity(BodyId id) const;
    /// Sets the angular velocity of a body and wakes it.
    void SetBodyAngularVelocity(BodyId id, const Vec3& velocity);
    /// Pushes a body at its centre and wakes it.
    void AddBodyForce(BodyId id, const Vec3& force, ForceMode mode);
    /// The Rigidbody simulated nearest above object (on it or an ancestor), or nullptr: the body
    /// a collider on object moves with.
    Rigidbody* BodyAbove(const SceneObject& object) const;

    /// Starts binding a joint on owner's object to def's connected body (or the world); it binds
    /// at the next step once both bodies are simulated.
    JointId AddJoint(Joint& owner, const JointDef& def);
    /// Lets go of a joint's bodies and forgets the joint.
    void RemoveJoint(JointId id);
    /// Hands a joint its settings, read whole; with rebind it also takes a new rest pose (and a
    /// new automatic connected point) when it binds next.
    void SetJoint(JointId id, const JointDef& def, bool rebind);
    /// Whether a joint binds its bodies now (false for a stale id).
    bool JointBound(JointId id) const;
    /// The connected point a joint with autoConnectedAnchor took from its anchor when it bound
    /// (connected body's local space, world space without one); nothing before it first binds,
    /// without autoConnectedAnchor or for a stale id.
    std::optional<Vec3> JointConnectedAnchor(JointId id) const;

    /// Starts simulating a cloth laid out as def says; owner's object gives its layer.
    ClothId AddCloth(Cloth& owner, const ClothDef& def);
    /// Stops simulating a cloth.
    void RemoveCloth(ClothId id);
    /// Hands a cloth its mass, stiffness, damping, thickness and pins, read whole (the layout of
    /// def is not read: a new layout is a new cloth).
    void SetCloth(ClothId id, const ClothDef& def);
    /// The nodes of a cloth as of the last step, or nullptr for a stale id.
    const ClothNodes* ClothNodesOf(ClothId id) const;

private:
    void SyncIfAuto();
    bool CheckLayers(const char* what, int a, int b) const;

    std::unique_ptr<detail::PhysicsScene> m_scene;
    bool m_autoSync = true;
    std::uint64_t m_syncedEpoch = ~std::uint64_t{0};
};

} // namespace pa
