#pragma once

#include "engine/physics/detail/BulletConvert.h"

#include <memory>
#include <vector>

namespace pa {
class Joint;
class World;
} // namespace pa

namespace pa::detail {

struct BodyEntity;

/// The physics side of one enabled Joint.
struct JointEntity {
    Joint* joint = nullptr;
    std::size_t index = 0; // position in the set's list
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntity* a = nullptr; // the bodies the constraint holds
    BodyEntity* b = nullptr; // nullptr: the world
    bool framed = false;     // rest frames computed (kept while the joint lets go and rebinds)
    bool broken = false;     // the connected body was destroyed: never binds again
    btTransform frameA = btTransform::getIdentity(); // joint frame in body a's space
    btTransform frameB = btTransform::getIdentity(); // joint frame in body b's (or world) space
};

/// The joints of a physics scene: turns each into a Bullet constraint once both its bodies are
/// simulated, and removes the constraint before either body leaves the Bullet world, so that no
/// constraint ever points at a body that is gone.
class JointSet {
public:
    JointSet(World& world, btDiscreteDynamicsWorld& dynamics);
    ~JointSet();
    JointSet(const JointSet&) = delete;
    JointSet& operator=(const JointSet&) = delete;

    /// Registers an enabled joint; it binds at the next Flush.
    void Add(Joint& joint);
    /// Unregisters a joint, removing its constraint.
    void Remove(Joint& joint);
    /// The joint's settings changed; rebind rebuilds its rest pose too.
    void Changed(Joint& joint, bool rebind);
    /// Removes every constraint holding body (called before the body leaves the world).
    void BodyGone(const BodyEntity& body);
    /// A body joined: waiting joints try again at the next Flush.
    void BodyArrived() { m_dirty = true; }
    /// Binds the joints that can bind.
    void Flush();
    /// True when Flush has work to do.
    bool dirty() const { return m_dirty; }
    /// Whether joint currently binds its bodies.
    static bool Bound(const Joint& joint);

private:
    void Bind(JointEntity& e);
    void Unbind(JointEntity& e);
    void Frame(JointEntity& e, const BodyEntity& a, const BodyEntity* b);
    std::unique_ptr<btTypedConstraint> Make(const JointEntity& e, btRigidBody& a, btRigidBody& b);

    World& m_world;
    btDiscreteDynamicsWorld& m_dynamics;
    btRigidBody m_ground; // the fixed body of joints to the world (never in the Bullet world)
    std::vector<std::unique_ptr<JointEntity>> m_joints;
    bool m_dirty = false;
};

} // namespace pa::detail
