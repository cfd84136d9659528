/*
 * Decides for each overlapping pair whether it collides and which algorithm tests it. The near
 * callback sorts out pairs kept apart by layer or joint and drops their contact points; the others
 * go on to Bullet's default callback, which comes back through needsCollision and findAlgorithm.
 * There a pair of solid static or kinematic objects may get an algorithm that finds no contacts
 * yet still takes its place in the manifold list. Layers are read through each object's user
 * pointer, so its third user index must match the type stored there.
 */
#include "engine/physics/detail/LayerDispatcher.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/ClothBody.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ObjectKind.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace pa::detail {

namespace {

// When Bullet's algorithm for a pair of convex shapes makes its contact manifold.
enum class ManifoldTime {
    FirstTest, // at the pair's first test (the general convex test)
    Creation,  // when made, if the dispatcher says the pair needs collision (box-box and the like)
};

// The algorithm of a pair that nothing can push and whose contacts nobody asked for: it holds a
// manifold when Bullet's own algorithm would, and leaves it empty.
class QuietAlgorithm final : public btCollisionAlgorithm {
public:
    QuietAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, ManifoldTime time,
                   btPersistentManifold* shared, const btCollisionObject* a,
                   const btCollisionObject* b)
        : btCollisionAlgorithm(ci), m_time(time) {
        if (time == ManifoldTime::FirstTest) {
            // A shared manifold is borrowed: m_own stays false, and the destructor leaves it to
            // its owner.
            m_manifold = shared;
        } else if (m_dispatcher->needsCollision(a, b)) {
            // The check runs the layer test too, as m_dispatcher is the LayerDispatcher that made
            // this algorithm. If it fails here, the pair goes without a manifold for the
            // algorithm's whole life.
            m_manifold = m_dispatcher->getNewManifold(a, b);
            m_own = true;
        }
    }
    ~QuietAlgorithm() override {
        if (m_own) m_dispatcher->releaseManifold(m_manifold);
    }
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        if (!m_manifold && m_time == ManifoldTime::FirstTest) {
            m_manifold =
                m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
            m_own = true;
        }
        // The result gets its manifold as from an ordinary algorithm, but no point is added, so
        // this pair gives the solver nothing to work on.
        if (m_manifold) out->setPersistentManifold(m_manifold);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 means that the whole move is free.
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& out) override {
        if (m_own) out.push_back(m_manifold);
    }

private:
    ManifoldTime m_time;
    btPersistentManifold* m_manifold = nullptr;
    bool m_own = false;
};

// Triggers have no contact response and so don't count, which leaves pairs with a trigger to
// Bullet's own algorithm.
bool Unpushable(const btCollisionObject& o) {
    return o.isStaticOrKinematicObject() && o.hasContactResponse();
}

} // namespace

LayerDispatcher::LayerDispatcher(btCollisionConfiguration* config, const LayerMatrix& matrix)
    : btCollisionDispatcher(config), m_matrix(matrix) {
    // Bullet's default callback merely skips a pair that needs no collision, and would leave the
    // points of a pair newly set apart in place.
    setNearCallback(&LayerDispatcher::NearCallback);
}

int LayerDispatcher::LayerOf(const btCollisionObject& object) {
    // The user pointer is untyped and the casts are unchecked, so the index alone decides how it
    // is read. Objects of another kind count as layer 0.
    switch (object.getUserIndex3()) {
    case kProxyObject:
        return static_cast<const ColliderProxy*>(object.getUserPointer())
            ->collider->object()
            .layer();
    case kBodyObject:
        return static_cast<const BodyEntity*>(object.getUserPointer())->rigidbody->object().layer();
    case kClothObject:
        return static_cast<const ClothBody*>(object.getUserPointer())->cloth().object().layer();
    default:
        return 0;
    }
}

bool LayerDispatcher::LayersMeet(const btCollisionObject& a, const btCollisionObject& b) const {
    // With every layer pair on, the lookups through the user pointers are saved.
    if (m_matrix.allOn()) return true;
    const int la = LayerOf(a);
    const int lb = LayerOf(b);
    if (!a.hasContactResponse() || !b.hasContactResponse()) return m_matrix.Trigger(la, lb);
    return m_matrix.Solid(la, lb);
}

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && LayersMeet(*a, *b);
}

btCollisionAlgorithm* LayerDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                     const btCollisionObjectWrapper* b,
                                                     btPersistentManifold* shared,
                                                     ebtDispatcherQueryType type) {
    const auto plain = [&] { return btCollisionDispatcher::findAlgorithm(a, b, shared, type); };
    // Closest-point queries need real distances, and a pair with one pushable object needs real
    // contacts, so both keep Bullet's algorithm.
    if (type != BT_CONTACT_POINT_ALGORITHMS || m_matrix.kinematicContacts() ||
        !Unpushable(*a->getCollisionObject()) || !Unpushable(*b->getCollisionObject()))
        return plain();
    // The shapes come from the wrappers, not the objects: for a part of a compound the wrapper
    // holds the part's shape while the object still holds the whole.
    const int ta = a->getCollisionShape()->getShapeType();
    const int tb = b->getCollisionShape()->getShapeType();
    // Compounds go to Bullet's algorithm, which asks again for each pair of parts.
    if (!btBroadphaseProxy::isConvex(ta) || !btBroadphaseProxy::isConvex(tb)) return plain();
    // Which of Bullet's algorithms the pair would get tells when it makes its manifold.
    const btCollisionAlgorithmCreateFunc* made = m_doubleDispatchContactPoints[ta][tb];
    const auto& table = m_doubleDispatchContactPoints;
    ManifoldTime time;
    // Entries are compared by pointer, since pairs handled alike share one create function; in
    // Bullet's default configuration capsule against box has the same entry as capsule against
    // capsule. This test must come first: where sphere against box also uses the general test, its
    // entry equals this one and has to count as FirstTest. Entries matching none of these, such as
    // sphere against triangle, stay with Bullet.
    if (made == table[CAPSULE_SHAPE_PROXYTYPE][CAPSULE_SHAPE_PROXYTYPE])
        time = ManifoldTime::FirstTest; // the general convex test
    else if (made == table[BOX_SHAPE_PROXYTYPE][BOX_SHAPE_PROXYTYPE] ||
             made == table[SPHERE_SHAPE_PROXYTYPE][SPHERE_SHAPE_PROXYTYPE] ||
             made == table[SPHERE_SHAPE_PROXYTYPE][BOX_SHAPE_PROXYTYPE] ||
             made == table[BOX_SHAPE_PROXYTYPE][SPHERE_SHAPE_PROXYTYPE])
        time = ManifoldTime::Creation;
    else
        return plain();
    btCollisionAlgorithmConstructionInfo ci(this, -1);
    ci.m_manifold = shared;
    // The memory comes from the dispatcher because it is given back through freeCollisionAlgorithm
    // after an explicit destructor call, as NearCallback does; plain new would not match that.
    void* memory = allocateCollisionAlgorithm(sizeof(QuietAlgorithm));
    return new (memory)
        QuietAlgorithm(ci, time, shared, a->getCollisionObject(), b->getCollisionObject());
}

void LayerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    // The cast holds because the constructor installs this callback on LayerDispatcher objects.
    const auto& self = static_cast<const LayerDispatcher&>(dispatcher);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Both objects are asked, as each keeps its own list of those it ignores. Sleep plays no part
    // here, unlike in needsCollision: two resting bodies are not apart and must keep their contact
    // points.
    const bool apart =
        !self.LayersMeet(*a, *b) || !a->checkCollideWith(b) || !b->checkCollideWith(a);
    if (!apart) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // A pair set apart keeps no contact points: neither the solver nor the contact events may
    // see the ones it had while it still met.
    if (pair.m_algorithm) {
        // Destroying the algorithm releases the manifold it owns, points included. The null
        // pointer afterwards makes Bullet ask findAlgorithm for a new one once the pair meets
        // again.
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
}

} // namespace pa::detail
