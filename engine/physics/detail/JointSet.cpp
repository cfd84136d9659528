/*
 * Turns joint settings into Bullet constraints and takes the constraints down again as settings
 * and bodies change. Adding or changing a joint, or a body coming or going, queues the joints
 * concerned and marks the set dirty; Flush then walks the queue in list order, and Bind finds the
 * bodies, computes the rest frames if there are none yet and adds the constraint. Unbinding
 * happens at once instead, and it wakes the bodies it lets go, so they must still be alive then.
 */
#include "engine/physics/detail/JointSet.h"

#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyEntity.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace pa::detail {

namespace {

// A cone-twist constraint misbehaves as its swing span nears half a turn; wider limits are free.
constexpr float kFreeLimit = 180.0f;
constexpr float kMaxSwing = 175.0f;
// Solver passes for the islands a joint is in: chains of limbs stretch with the world's 10.
constexpr int kIterations = 30;
// Share of a joint's drift corrected each step (Bullet's 0.2 lets a swinging chain stretch).
constexpr float kErp = 0.8f;
// The axis each Bullet constraint turns about in its own frame.
const Vec3 kTwistAxis{1.0f, 0.0f, 0.0f};
const Vec3 kHingeAxis{0.0f, 0.0f, 1.0f};

// A vector shorter than a millionth has no usable direction; the fallback avoids dividing by
// nearly zero.
Vec3 UnitOr(const Vec3& v, const Vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : fallback;
}

// The shortest rotation taking unit vector from onto unit vector to.
Quat FromTo(const Vec3& from, const Vec3& to) {
    const float d = glm::dot(from, to);
    if (d > 0.99999f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // For opposite vectors both 1 + d and the cross product vanish, leaving nothing to normalize,
    // so half a turn about some perpendicular axis is used.
    if (d < -0.99999f) {
        Vec3 side = glm::cross(from, Vec3(1.0f, 0.0f, 0.0f));
        // Crossing with X gives nothing when from lies along X itself; Y is then perpendicular to
        // it.
        if (glm::dot(side, side) < 1e-6f) side = glm::cross(from, Vec3(0.0f, 1.0f, 0.0f));
        return AngleAxis(180.0f, side);
    }
    const Vec3 c = glm::cross(from, to);
    // For an angle t these are 1 + cos t and sin t times the axis, which normalize to the
    // half-angle quaternion. X onto Z gives d = 0 and c = (0, -1, 0): a quarter turn backwards
    // about Y.
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

btTransform ObjectPose(const SceneObject& o) {
    return ToBt(o.transform().position(), o.transform().rotation());
}

float Radians(float degrees) {
    return degrees * SIMD_PI / 180.0f;
}

// An entry that is already gone is no error: BodyGone empties the body's list before it unbinds
// the joints.
void Forget(BodyEntity* body, const JointEntity* e) {
    if (!body) return;
    auto& held = body->joints;
    const auto it = std::find(held.begin(), held.end(), e);
    if (it != held.end()) held.erase(it);
}

bool ListOrder(const JointEntity* x, const JointEntity* y) {
    return x->index < y->index;
}

} // namespace

// Zero mass makes the ground body static, and with no motion state it stays at the world origin,
// so a frame in its space is a world frame.
JointSet::JointSet(World& world, btDiscreteDynamicsWorld& dynamics, ObjectLinks& links,
                   const SlotMap<BodyEntity*>& bodies)
    : m_world(world), m_dynamics(dynamics), m_links(links), m_bodies(bodies),
      m_ground(0.0f, nullptr, nullptr) {}

JointSet::~JointSet() {
    // The constraints must leave the dynamics world before the entities free them, so that world
    // and the bound bodies have to outlive the set.
    for (auto& e : m_joints)
        Unbind(*e);
}

JointId JointSet::Add(Joint& owner, const JointDef& def) {
    auto e = std::make_unique<JointEntity>();
    e->joint = &owner;
    e->def = def;
    m_links.Add(owner.object(), *e);
    e->index = m_joints.size();
    e->handle = m_ids.Insert(e.get());
    const JointId id = e->handle;
    Queue(*e);
    m_joints.push_back(std::move(e));
    m_dirty = true;
    return id;
}

void JointSet::Remove(JointId id) {
    JointEntity* const* found = m_ids.Find(id);
    if (!found) return;
    JointEntity* e = *found;
    Unbind(*e);
    // The queued flag is true exactly while the joint is in the queue, so the search finds it and
    // erase gets a valid position.
    if (e->queued) m_queue.erase(std::find(m_queue.begin(), m_queue.end(), e));
    m_ids.Erase(id);
    m_links.Remove(e->joint->object(), *e);
    // The last joint fills the gap: removing index 1 of 4 moves joint 3 to index 1, and its place
    // in the binding order changes with it. The entity is freed by pop_back, after its last use.
    const std::size_t i = e->index;
    std::swap(m_joints[i], m_joints.back());
    m_joints[i]->index = i;
    m_joints.pop_back();
}

void JointSet::Changed(JointId id, const JointDef& def, bool rebind) {
    JointEntity* const* found = m_ids.Find(id);
    if (!found) return;
    JointEntity* e = *found;
    e->def = def;
    // Comes before Queue, which turns away a joint that still has a constraint.
    Unbind(*e);
    // Without rebind the old rest frames stay, so new limits are measured from the old rest pose,
    // and a broken joint stays broken.
    if (rebind) {
        e->framed = false;
        e->broken = false;
    }
    Queue(*e);
    m_dirty = true;
}

void JointSet::BodyGone(BodyEntity& body) {
    if (body.joints.empty()) return;
    // In list order: each removal reorders Bullet's constraints, and with them the solver's.
    std::vector<JointEntity*> held;
    // Taking the list away first keeps Forget from erasing entries of the vector being walked.
    held.swap(body.joints);
    std::sort(held.begin(), held.end(), ListOrder);
    for (JointEntity* e : held) {
        Unbind(*e);
        Queue(*e);
    }
    m_dirty = true;
}

void JointSet::BodyArrived(const BodyEntity& body) {
    // Set even if this object carries no joint: one elsewhere may be queued, waiting for this body
    // as its connected one.
    m_dirty = true;
    for (JointEntity* e : m_links.Joints(body.rigidbody->object()))
        Queue(*e);
}

void JointSet::Flush() {
    if (!m_dirty) return;
    m_dirty = false;
    std::sort(m_queue.begin(), m_queue.end(), ListOrder);
    // Waiting joints are packed to the front in place: if only the second of three waits, it moves
    // to slot 0 and the queue shrinks to 1. They don't set the dirty flag, so they are tried again
    // after the next change.
    std::size_t kept = 0;
    for (JointEntity* e : m_queue) {
        if (Bind(*e) == Outcome::Waits) {
            m_queue[kept++] = e;
        } else {
            e->queued = false;
        }
    }
    m_queue.resize(kept);
}

bool JointSet::Bound(JointId id) const {
    JointEntity* const* found = m_ids.Find(id);
    return found && (*found)->constraint;
}

std::optional<Vec3> JointSet::ConnectedAnchor(JointId id) const {
    JointEntity* const* found = m_ids.Find(id);
    if (!found || !(*found)->framed || !(*found)->def.autoConnectedAnchor) return std::nullopt;
    return (*found)->def.connectedAnchor;
}

void JointSet::Queue(JointEntity& e) {
    if (e.queued || e.constraint || e.broken) return;
    e.queued = true;
    m_queue.push_back(&e);
}

JointSet::Outcome JointSet::Bind(JointEntity& e) {
    Joint& j = *e.joint;
    BodyEntity* a = nullptr;
    bool registered = false;
    m_links.Visit(
        j.object(),
        [&](BodyEntity& body) {
            registered = true;
            if (body.inWorld) a = &body;
        },
        [](ColliderProxy&) {});
    // Nothing changes for it until a body is registered on its object (BodyArrived).
    if (!registered) return Outcome::NoBody;
    if (!a) return Outcome::Waits; // its body joins the Bullet world at the next rebuild
    Rigidbody* other = e.def.connectedBody.get();
    // A null connected body alone means a joint to the world; hadConnection tells that apart from
    // a body that has since been destroyed.
    if (!other && e.def.hadConnection) {
        e.broken = true; // its connected body was destroyed
        return Outcome::Broken;
    }
    BodyEntity* const* found = other ? m_bodies.Find(other->bodyId()) : nullptr;
    BodyEntity* b = found ? *found : nullptr;
    if (other && (!b || !b->inWorld)) return Outcome::Waits; // waits for the connected body
    if (b == a) {
        m_world.log().Error("Joint on '" + j.object().name() +
                            "': connectedBody is the joint's own body; the joint is ignored");
        e.broken = true;
        return Outcome::Broken;
    }
    // Frames are kept across unbinding, so a joint that rebinds returns to its first rest pose,
    // not to wherever the bodies stand now.
    if (!e.framed) Frame(e, *a, b);
    e.constraint = Make(e, *a->body, b ? *b->body : m_ground);
    if (!e.constraint) return Outcome::Waits;
    e.constraint->setOverrideNumSolverIterations(kIterations);
    // Bullet's flag asks whether to disable collisions between the linked bodies, hence the
    // negation.
    m_dynamics.addConstraint(e.constraint.get(), !e.def.enableCollision);
    e.a = a;
    e.b = b;
    // Recorded on both bodies, so that BodyGone finds the joint from either end.
    a->joints.push_back(&e);
    if (b) b->joints.push_back(&e);
    // A sleeping body would not respond to the new constraint.
    a->body->activate(true);
    if (b) b->body->activate(true);
    return Outcome::Bound;
}

void JointSet::Unbind(JointEntity& e) {
    if (!e.constraint) return;
    m_dynamics.removeConstraint(e.constraint.get());
    if (e.a) e.a->body->activate(true);
    if (e.b) e.b->body->activate(true);
    Forget(e.a, &e);
    Forget(e.b, &e);
    e.constraint.reset();
    e.a = nullptr;
    e.b = nullptr;
}

// Builds one joint frame in world space and expresses it in each body's own space. With bodies at
// x = 0 and x = 3, unrotated and unscaled, an anchor at (1, 0, 0) and an automatic connected
// anchor, the origins become (1, 0, 0) and (-2, 0, 0), the same world point.
void JointSet::Frame(JointEntity& e, const BodyEntity& a, const BodyEntity* b) {
    const JointDef& d = e.def;
    const Transform& t = e.joint->transform();
    const Vec3 pointA = t.TransformPoint(d.anchor);
    Quat rotation = t.rotation();
    if (d.kind == JointDef::Kind::Ball)
        rotation = rotation * FromTo(kTwistAxis, UnitOr(d.axis, kTwistAxis));
    else if (d.kind == JointDef::Kind::Hinge)
        rotation = rotation * FromTo(kHingeAxis, UnitOr(d.axis, kHingeAxis));
    const Transform* other = b ? &b->rigidbody->transform() : nullptr;
    Vec3 pointB;
    if (d.autoConnectedAnchor) {
        pointB = pointA;
        e.def.connectedAnchor = other ? other->InverseTransformPoint(pointA) : pointA;
    } else {
        // This point may lie away from pointA; the constraint then pulls the two together.
        pointB = other ? other->TransformPoint(d.connectedAnchor) : d.connectedAnchor;
    }
    e.frameA = ObjectPose(a.rigidbody->object()).inverse() * ToBt(pointA, rotation);
    e.frameB = ToBt(pointB, rotation);
    if (b) e.frameB = ObjectPose(b->rigidbody->object()).inverse() * e.frameB;
    e.framed = true;
}

std::unique_ptr<btTypedConstraint> JointSet::Make(const JointEntity& e, btRigidBody& a,
                                                  btRigidBody& b) {
    const JointDef& d = e.def;
    switch (d.kind) {
    case JointDef::Kind::Ball: {
        // With both limits free a plain point constraint does, as it leaves rotation alone.
        if (d.swingLimit >= kFreeLimit && d.twistLimit >= kFreeLimit) {
            auto point = std::make_unique<btPoint2PointConstraint>(a, b, e.frameA.getOrigin(),
                                                                   e.frameB.getOrigin());
            point->setParam(BT_CONSTRAINT_ERP, kErp);
            return point;
        }
        auto cone = std::make_unique<btConeTwistConstraint>(a, b, e.frameA, e.frameB);
        for (int axis = 0; axis < 3; ++axis)
            cone->setParam(BT_CONSTRAINT_ERP, kErp, axis);
        // A swing limit of 180 with a twist limit of 40 is not free, so it gets here and is held
        // to 175.
        const float swing = Radians(std::clamp(d.swingLimit, 0.0f, kMaxSwing));
        cone->setLimit(swing, swing, Radians(std::clamp(d.twistLimit, 0.0f, kFreeLimit)));
        return cone;
    }
    case JointDef::Kind::Hinge: {
        auto h = std::make_unique<btHingeConstraint>(a, b, e.frameA, e.frameB, false);
        h->setParam(BT_CONSTRAINT_ERP, kErp);
        if (d.useLimits) {
            // Bullet reads a low limit above the high one as no limit, so 45 and -30 given the
            // wrong way round are put in order as -30 to 45.
            const float lo = std::min(d.minAngle, d.maxAngle);
            const float hi = std::max(d.minAngle, d.maxAngle);
            h->setLimit(Radians(lo), Radians(hi));
        }
        return h;
    }
    case JointDef::Kind::Fixed: {
        auto weld = std::make_unique<btFixedConstraint>(a, b, e.frameA, e.frameB);
        // Axes 0 to 2 are the linear ones and 3 to 5 the angular; a weld locks all six through
        // their limits, hence the stop parameter.
        for (int axis = 0; axis < 6; ++axis)
            weld->setParam(BT_CONSTRAINT_STOP_ERP, kErp, axis);
        return weld;
    }
    case JointDef::Kind::None:
        break;
    }
    // Bind answers Waits to a null constraint, so a joint of no kind stays queued until its
    // settings change.
    return nullptr;
}

} // namespace pa::detail
