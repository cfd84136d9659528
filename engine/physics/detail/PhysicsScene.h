#pragma once

#include "engine/physics/Physics.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/LayerMatrix.h"
#include "engine/physics/detail/ObjectLinks.h"
#include "engine/physics/detail/QueryStore.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;
struct btDbvtBroadphase;
struct btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;
class btSoftBodyRigidBodyCollisionConfiguration;
class btSoftRigidDynamicsWorld;
class btTransform;

namespace pa {
class Cloth;
struct ClothDef;
struct ClothNodes;
class Collider;
class Rigidbody;
class SceneObject;
class World;
} // namespace pa

namespace pa::detail {

struct BodyEntity;
class ClothBody;
struct ColliderProxy;
class JointSet;
class LayerDispatcher;
struct ShapeHit;

/// The Bullet world behind Physics: keeps a collision object or compound child for every
/// registered collider, a rigid body for every registered Rigidbody, a constraint for every bound
/// joint and a soft body for every cloth; keeps them in step with the transforms, steps them,
/// collects contacts and answers queries. It is a soft-rigid Bullet world throughout: without a
/// cloth its steps are those of a rigid world.
///
/// Changes of structure (colliders and bodies coming and going, trigger switches, reparenting)
/// are applied lazily by the next Sync; shapes follow their transforms at every Sync, which looks
/// only at the colliders and bodies under the objects the world's MoveLog names.
class PhysicsScene {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    /// Starts simulating the shape of an enabled collider; owner is named in hits and contacts.
    ShapeId AddCollider(Collider& owner, const ShapeDef& def);
    /// Stops simulating a shape (its collider was disabled or is being destroyed).
    void RemoveCollider(ShapeId id);
    /// The collider handed over a new definition: a switch between trigger and solid moves it,
    /// any other change builds its shape afresh at the next Sync.
    void SetShape(ShapeId id, const ShapeDef& def);

    /// Starts simulating an enabled body; owner is named in hits and contacts.
    BodyId AddBody(Rigidbody& owner, const BodyDef& def);
    /// Stops simulating a body; its colliders become static or join another body. Returns how a
    /// dynamic body was moving.
    std::optional<BodyMotion> RemoveBody(BodyId id);
    /// The owner handed over its settings again; a switch between kinematic and dynamic is
    /// applied at once.
    void SetBody(BodyId id, const BodyDef& def);
    /// The body id names, or nullptr.
    BodyEntity* FindBody(BodyId id) const;
    /// The ids of the registered bodies.
    const SlotMap<BodyEntity*>& bodyIds() const { return m_bodyIds; }
    /// The nearest registered body on object or an ancestor, or nullptr.
    BodyEntity* BodyAbove(const SceneObject& object) const { return m_links.BodyAbove(object); }

    /// Starts simulating an enabled cloth, laid out as def says.
    ClothId AddCloth(Cloth& owner, const ClothDef& def);
    /// Stops simulating a cloth.
    void RemoveCloth(ClothId id);
    /// Mass, stiffness, damping, thickness or pins of the cloth changed.
    void SetCloth(ClothId id, const ClothDef& def);
    /// The simulated nodes of a cloth, or nullptr.
    const ClothNodes* ClothNodesOf(ClothId id) const;

    /// The joints of the scene.
    JointSet& joints() { return *m_joints; }
    const JointSet& joints() const { return *m_joints; }
    /// Which layers meet.
    LayerMatrix& layers() { return m_layers; }

    /// Applies pending structure changes and brings every shape up to date with its transform.
    void Sync();
    /// True when colliders or bodies changed in ways Sync must apply besides transforms.
    bool HasPendingWork() const;
    /// Runs one physics step of dt seconds and writes dynamic bodies back to their transforms.
    void Step(float dt);
    /// Delivers the contacts found by the last step.
    void DeliverContacts();

    /// World gravity.
    Vec3 gravity() const { return m_gravity; }
    /// Changes world gravity for every body.
    void SetGravity(const Vec3& gravity);

    /// Nearest or all ray hits (direction must be unit length).
    void Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask,
                 bool hitTriggers, bool nearestOnly, std::vector<RaycastHit>& out);
    /// Every collider touched by a swept sphere (direction unit length or zero), nearest first,
    /// those at equal distances in the order they were registered.
    void SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance,
                    LayerMask mask, bool hitTriggers, std::vector<RaycastHit>& out);
    /// The first hit of SphereCast's order that accept takes, into out; false when there is none.
    /// accept is asked about colliders the sweep may touch, in no particular order.
    bool SphereCastFirst(const Vec3& origin, float radius, const Vec3& dir, float maxDistance,
                         LayerMask mask, bool hitTriggers, const Physics::ColliderTest& accept,
                         RaycastHit& out);
    /// Whether sphere sweeps read the QueryStore (where it answers) rather than the broadphase.
    bool usesQueryStore() const { return m_useQueryStore; }
    /// Sends sphere sweeps through the QueryStore or through the broadphase.
    void UseQueryStore(bool on) { m_useQueryStore = on; }

private:
    void FlushStructure();
    /// Lists a collider whose shape must be built afresh at the next Sync.
    void MarkShapeDirty(ColliderProxy& p);
    /// Lists a collider whose body (or trigger mode) may have changed for the next flush.
    void Restructure(ColliderProxy& p);
    /// Lists every collider on root and below it.
    void RestructureBelow(const SceneObject& root);
    /// Lists the colliders that move with b.
    void RestructureAttached(const BodyEntity& b);
    void CollectMoved();
    void FollowBody(BodyEntity& b);
    void FollowCollider(ColliderProxy& p);
    void Attach(ColliderProxy& p);
    void Detach(ColliderProxy& p);
    void RebuildBody(BodyEntity& b);
    void ApplySettings(BodyEntity& b);
    void BuildShape(ColliderProxy& p, const Vec3& scale);
    void PlaceStandalone(ColliderProxy& p);
    void PlaceChild(ColliderProxy& p);
    /// PlaceChild with the inverse of the body's pose already made.
    void PlaceChild(ColliderProxy& p, const btTransform& toBody);
    /// Makes the bounds of b's compound fit its children again.
    void FitCompound(BodyEntity& b);
    void UpdateChildWorlds(BodyEntity& b);
    void SetBodyPose(BodyEntity& b, bool resetInterpolation);
    void RemoveFromWorld(BodyEntity& b);
    void QueueRebuild(BodyEntity& b);
    void WakeAround(const btCollisionObject& object);
    void WriteBack(BodyEntity& b);
    void ClampContinuous();
    ColliderProxy* Resolve(const btCollisionObject* object, int childIndex) const;
    float Reach(const Vec3& origin, float pad) const;
    template <class Test>
    void Candidates(const Vec3& from, const Vec3& dir, float distance, float pad, Test&& test);
    static RaycastHit MakeHit(const QueryStore::Owner& o, const ShapeHit& h);
    static bool Accepts(const QueryStore::Owner& o, LayerMask mask, bool hitTriggers);
    /// How far a sweep goes: maxDistance, within the world's bounds; 0 without a direction.
    float SweepDistance(const Vec3& origin, float radius, const Vec3& dir, float maxDistance) const;
    /// Calls visit(owner, shape) for every collider on the mask (and no trigger unless
    /// hitTriggers) that may touch the sweep: from the QueryStore where it answers, else from the
    /// broadphase.
    template <class Visit>
    void SweepCandidates(const Vec3& origin, float radius, const Vec3& dir, float distance,
                         LayerMask mask, bool hitTriggers, Visit&& visit);

    World& m_world;
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};

    LayerMatrix m_layers;
    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> m_config;
    std::unique_ptr<LayerDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btSoftRigidDynamicsWorld> m_dynamics;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    btEmptyShape m_emptyShape;

    std::vector<std::unique_ptr<ColliderProxy>> m_proxies; // by index
    SlotMap<ColliderProxy*> m_shapeIds;
    std::vector<std::unique_ptr<BodyEntity>> m_bodies; // by index
    SlotMap<BodyEntity*> m_bodyIds;
    std::vector<BodyEntity*> m_writeBackOrder; // dynamic bodies, parents first
    std::vector<BodyEntity*> m_continuous;     // dynamic bodies with continuous collision
    std::vector<btTransform> m_continuousFrom; // their poses before the step
    std::unique_ptr<JointSet> m_joints;
    std::vector<std::unique_ptr<ClothBody>> m_cloths;
    SlotMap<ClothBody*> m_clothIds;
    std::vector<ColliderProxy*> m_dirtyShapes;
    std::vector<ColliderProxy*> m_restructure;         // colliders the next flush looks at
    std::vector<ColliderProxy*> m_restructureBatch;    // those the running flush looks at
    std::vector<const SceneObject*> m_restructureWalk; // subtree walk of RestructureBelow
    std::vector<BodyEntity*> m_pendingRebuild;
    ObjectLinks m_links;                        // what sits on each object, for CollectMoved
    std::vector<SceneObject*> m_moved;          // taken from the MoveLog by the running Sync
    std::vector<SceneObject*> m_walk;           // subtree walk of CollectMoved
    std::vector<BodyEntity*> m_movedBodies;     // bodies under moved objects
    std::vector<ColliderProxy*> m_movedProxies; // colliders under moved objects
    std::vector<BodyEntity*> m_refitBodies;     // bodies whose moved colliders were placed
    std::vector<std::unique_ptr<btCollisionShape>> m_retiredShapes; // kept until bodies rebuild
    std::uint32_t m_nextSerial = 1;
    bool m_orderDirty = true;
    ContactTracker m_contacts;
    QueryStore m_queries; // what sphere sweeps read, beside the broadphase
    struct Found {
        RaycastHit hit;
        std::uint32_t serial;
    };
    std::vector<Found> m_found; // hits of the running sweep, before they are ordered
    bool m_useQueryStore = true;
};

} // namespace pa::detail
