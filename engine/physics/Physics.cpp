/*
 * Fronts the simulation: most calls are passed on to the PhysicsScene it owns, while argument
 * checks, direction normalising, lazy syncing and velocity changes happen here. Components get ids
 * from the Add calls and pass them back to change or remove their entry. Queries refuse bad
 * arguments, bring the scene up to date through SyncIfAuto, then search it. The fixed step syncs,
 * simulates and delivers contacts, in that order.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/JointSet.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pa {

namespace {
// The direction as a unit vector, or zero when it has no length.
Vec3 Unit(const Vec3& v) {
    // Lengths up to 1e-12 give zero, which avoids dividing by almost nothing; a NaN length fails
    // the comparison and gives zero too. (0, 0, 5) becomes (0, 0, 1).
    const float l = glm::length(v);
    return l > 1e-12f ? v / l : Vec3(0.0f);
}

bool LayersInRange(int a, int b) {
    const int n = detail::LayerMatrix::kLayers;
    return a >= 0 && a < n && b >= 0 && b < n;
}
} // namespace

Physics::Physics(World& world)
    : WorldService(world), m_scene(std::make_unique<detail::PhysicsScene>(world)) {}

// Defaulted here because the header only forward-declares PhysicsScene, and unique_ptr needs the
// complete type to delete it.
Physics::~Physics() = default;

Vec3 Physics::gravity() const {
    return m_scene->gravity();
}

void Physics::SetGravity(const Vec3& gravity) {
    m_scene->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    m_scene->Sync();
}

// Logs and returns false for a bad pair, so the calling setter leaves the layer matrix unchanged.
// The getters use LayersInRange directly and answer false without logging.
bool Physics::CheckLayers(const char* what, int a, int b) const {
    const bool valid = LayersInRange(a, b);
    if (!valid)
        world().log().Error(std::string("Physics.") + what + ": layers " + std::to_string(a) +
                            " and " + std::to_string(b) + " must lie in 0..31; ignored");
    return valid;
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    if (CheckLayers("SetLayerCollision", a, b)) m_scene->layers().SetSolid(a, b, collide);
}

bool Physics::LayersCollide(int a, int b) const {
    return LayersInRange(a, b) && m_scene->layers().Solid(a, b);
}

void Physics::SetKinematicContacts(bool report) {
    m_scene->layers().SetKinematicContacts(report);
}

bool Physics::kinematicContacts() const {
    return m_scene->layers().kinematicContacts();
}

void Physics::SetLayerTriggerContacts(int a, int b, bool report) {
    if (CheckLayers("SetLayerTriggerContacts", a, b)) m_scene->layers().SetTrigger(a, b, report);
}

bool Physics::LayersReportTriggers(int a, int b) const {
    return LayersInRange(a, b) && m_scene->layers().Trigger(a, b);
}

void Physics::SyncIfAuto() {
    if (!m_autoSync) return;
    // Without a transform change or a pending collider change there is nothing to look for.
    const std::uint64_t epoch = world().transformEpoch();
    // m_syncedEpoch starts at the largest 64-bit value, so the first query normally syncs. Later
    // ones skip the work until the epoch differs or the scene reports pending work.
    if (epoch == m_syncedEpoch && !m_scene->HasPendingWork()) return;
    m_scene->Sync();
    // Read again instead of reusing epoch, so that transform changes made during Sync do not
    // trigger another one at the next query.
    m_syncedEpoch = world().transformEpoch();
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, bool hitTriggers) {
    const Vec3 dir = Unit(direction);
    // Written as a negated >= so that NaN is refused along with negatives; zero and infinity pass.
    // Returning here leaves hit untouched, as a miss does.
    if (dir == Vec3(0.0f) || !(maxDistance >= 0.0f)) return false;
    SyncIfAuto();
    std::vector<RaycastHit> hits;
    m_scene->Raycast(origin, dir, maxDistance, mask, hitTriggers, true, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, LayerMask mask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    const Vec3 dir = Unit(direction);
    if (dir == Vec3(0.0f) || !(maxDistance >= 0.0f)) return hits;
    SyncIfAuto();
    m_scene->Raycast(origin, dir, maxDistance, mask, hitTriggers, false, hits);
    // std::sort leaves colliders at equal distances in no set order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius,
                                               const Vec3& direction, float maxDistance,
                                               LayerMask mask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    // A zero direction is not refused as it is for rays: Unit hands the scene a zero vector. A
    // radius of 0 is accepted too.
    if (!(radius >= 0.0f) || !(maxDistance >= 0.0f)) return hits;
    SyncIfAuto();
    m_scene->SphereCast(origin, radius, Unit(direction), maxDistance, mask, hitTriggers, hits);
    return hits;
}

bool Physics::SphereCastFirst(const Vec3& origin, float radius, const Vec3& direction,
                              const ColliderTest& accept, RaycastHit& hit, float maxDistance,
                              LayerMask mask, bool hitTriggers) {
    if (!(radius >= 0.0f) || !(maxDistance >= 0.0f)) return false;
    SyncIfAuto();
    return m_scene->SphereCastFirst(origin, radius, Unit(direction), maxDistance, mask, hitTriggers,
                                    accept, hit);
}

bool Physics::compactSweeps() const {
    return m_scene->usesQueryStore();
}

void Physics::SetCompactSweeps(bool on) {
    m_scene->UseQueryStore(on);
}

ShapeId Physics::AddShape(Collider& owner, const ShapeDef& def) {
    return m_scene->AddCollider(owner, def);
}

void Physics::RemoveShape(ShapeId id) {
    m_scene->RemoveCollider(id);
}

void Physics::SetShape(ShapeId id, const ShapeDef& def) {
    m_scene->SetShape(id, def);
}

BodyId Physics::AddBody(Rigidbody& owner, const BodyDef& def) {
    return m_scene->AddBody(owner, def);
}

std::optional<BodyMotion> Physics::RemoveBody(BodyId id) {
    return m_scene->RemoveBody(id);
}

void Physics::SetBody(BodyId id, const BodyDef& def) {
    m_scene->SetBody(id, def);
}

Vec3 Physics::BodyVelocity(BodyId id) const {
    const detail::BodyEntity* b = m_scene->FindBody(id);
    return b ? detail::ToVec3(b->body->getLinearVelocity()) : Vec3(0.0f);
}

void Physics::SetBodyVelocity(BodyId id, const Vec3& velocity) {
    if (detail::BodyEntity* b = m_scene->FindBody(id)) {
        b->body->setLinearVelocity(detail::ToBt(velocity));
        // Setting a velocity does not wake a sleeping Bullet body, which the step would leave
        // where it is; true forces activation even on a kinematic one.
        b->body->activate(true);
    }
}

Vec3 Physics::BodyAngularVelocity(BodyId id) const {
    const detail::BodyEntity* b = m_scene->FindBody(id);
    return b ? detail::ToVec3(b->body->getAngularVelocity()) : Vec3(0.0f);
}

void Physics::SetBodyAngularVelocity(BodyId id, const Vec3& velocity) {
    if (detail::BodyEntity* b = m_scene->FindBody(id)) {
        b->body->setAngularVelocity(detail::ToBt(velocity));
        b->body->activate(true);
    }
}

// Acts at the centre of mass, so it adds no spin. For a dynamic body of mass 2, free to move along
// x, and a vector (6, 0, 0), Impulse adds 3 to the x velocity at once and VelocityChange adds 6;
// Force accelerates it by 3 in the next step and Acceleration by 6.
void Physics::AddBodyForce(BodyId id, const Vec3& force, ForceMode mode) {
    detail::BodyEntity* b = m_scene->FindBody(id);
    if (!b) return;
    btRigidBody& body = *b->body;
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(detail::ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying first cancels that out: mass 2 and
        // acceleration 6 give force 12, hence 6 again.
        body.applyCentralForce(detail::ToBt(force * b->def.mass));
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(detail::ToBt(force));
        break;
    case ForceMode::VelocityChange:
        body.setLinearVelocity(body.getLinearVelocity() + detail::ToBt(force));
        break;
    }
    body.activate(true);
}

Rigidbody* Physics::BodyAbove(const SceneObject& object) const {
    const detail::BodyEntity* b = m_scene->BodyAbove(object);
    return b ? b->rigidbody : nullptr;
}

JointId Physics::AddJoint(Joint& owner, const JointDef& def) {
    return m_scene->joints().Add(owner, def);
}

void Physics::RemoveJoint(JointId id) {
    m_scene->joints().Remove(id);
}

void Physics::SetJoint(JointId id, const JointDef& def, bool rebind) {
    m_scene->joints().Changed(id, def, rebind);
}

bool Physics::JointBound(JointId id) const {
    return m_scene->joints().Bound(id);
}

std::optional<Vec3> Physics::JointConnectedAnchor(JointId id) const {
    return m_scene->joints().ConnectedAnchor(id);
}

ClothId Physics::AddCloth(Cloth& owner, const ClothDef& def) {
    return m_scene->AddCloth(owner, def);
}

void Physics::RemoveCloth(ClothId id) {
    m_scene->RemoveCloth(id);
}

void Physics::SetCloth(ClothId id, const ClothDef& def) {
    m_scene->SetCloth(id, def);
}

const ClothNodes* Physics::ClothNodesOf(ClothId id) const {
    return m_scene->ClothNodesOf(id);
}

void Physics::OnFixedStep(float dt) {
    // Runs whatever m_autoSync says, so the step starts from current transforms and settings.
    // Contacts go out once Step has returned, not in the middle of it.
    m_scene->Sync();
    m_scene->Step(dt);
    m_scene->DeliverContacts();
}

} // namespace pa
