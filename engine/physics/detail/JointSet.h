#pragma once

#include "engine/core/SlotMap.h"
#include "engine/physics/JointDef.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ObjectLinks.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <memory>
#include <optional>
#include <vector>

class btDiscreteDynamicsWorld;

namespace pa {
class Joint;
class SceneObject;
class World;
} // namespace pa

namespace pa::detail {

struct BodyEntity;

/// The physics side of one enabled Joint.
struct JointEntity {
    Joint* joint = nullptr; // the owner, whose object and placement the joint binds from
    JointDef def;           // as the owner last handed it over (the auto connected anchor framed)
    JointId handle;         // the id the owner keeps
    std::size_t index = 0;  // position in the set's list
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntity* a = nullptr; // the bodies the constraint holds
    BodyEntity* b = nullptr; // nullptr: the world
    bool framed = false;     // rest frames computed (kept while the joint lets go and rebinds)
    bool broken = false;     // the connected body was destroyed: never binds again
    bool queued = false;     // tried at the next Flush
    btTransform frameA = btTransform::getIdentity(); // joint frame in body a's space
    btTransform frameB = btTransform::getIdentity(); // joint frame in body b's (or world) space
};

/// The joints of a physics scene: turns each into a Bullet constraint once both its bodies are
/// simulated, and removes the constraint before either body leaves the Bullet world, so that no
/// constraint ever points at a body that is gone.
///
/// A Flush tries only the queued joints, in list order, as a walk of the whole list would meet
/// them: the order constraints join Bullet shapes the simulation. A waiting joint leaves the queue
/// once no body is registered on its object (trying it again would do nothing) and comes back
/// when one arrives there, so a crowd of joints on disabled bodies costs nothing per arrival.
class JointSet {
public:
    /// Joints of dynamics, whose bodies links records by object and bodies names by id.
    JointSet(World& world, btDiscreteDynamicsWorld& dynamics, ObjectLinks& links,
             const SlotMap<BodyEntity*>& bodies);
    ~JointSet();
    JointSet(const JointSet&) = delete;
    JointSet& operator=(const JointSet&) = delete;

    /// Registers an enabled joint on owner's object; it binds at the next Flush.
    JointId Add(Joint& owner, const JointDef& def);
    /// Unregisters a joint, removing its constraint.
    void Remove(JointId id);
    /// The joint handed over its settings again; rebind rebuilds its rest pose too.
    void Changed(JointId id, const JointDef& def, bool rebind);
    /// Removes every constraint holding body (called before the body leaves the world).
    void BodyGone(BodyEntity& body);
    /// A body was registered: the waiting joints try again at the next Flush, those on its
    /// object among them.
    void BodyArrived(const BodyEntity& body);
    /// Binds the joints that can bind.
    void Flush();
    /// True when Flush has work to do.
    bool dirty() const { return m_dirty; }
    /// Whether the joint currently binds its bodies.
    bool Bound(JointId id) const;
    /// The connected point the joint was framed with when it took it from its anchor
    /// (autoConnectedAnchor), or nothing: not framed yet, not automatic, or a stale id.
    std::optional<Vec3> ConnectedAnchor(JointId id) const;

private:
    /// What a try at binding came to; NoBody: no body is registered on the joint's object.
    enum class Outcome { Bound, Broken, NoBody, Waits };
    void Queue(JointEntity& e);
    Outcome Bind(JointEntity& e);
    void Unbind(JointEntity& e);
    void Frame(JointEntity& e, const BodyEntity& a, const BodyEntity* b);
    std::unique_ptr<btTypedConstraint> Make(const JointEntity& e, btRigidBody& a, btRigidBody& b);

    World& m_world;
    btDiscreteDynamicsWorld& m_dynamics;
    ObjectLinks& m_links; // the scene's: the joints are recorded there beside the bodies
    const SlotMap<BodyEntity*>& m_bodies;
    btRigidBody m_ground; // the fixed body of joints to the world (never in the Bullet world)
    std::vector<std::unique_ptr<JointEntity>> m_joints;
    SlotMap<JointEntity*> m_ids;
    std::vector<JointEntity*> m_queue; // waiting joints the next Flush tries
    bool m_dirty = false;
};

} // namespace pa::detail
