#pragma once

#include "engine/physics/detail/LayerMatrix.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace pa::detail {

/// The collision dispatcher of a physics scene. Besides Bullet's own tests it keeps apart the
/// pairs whose layers the matrix sets apart, and the bodies a joint links. The test runs for
/// every pair at every step, so a change of the matrix, of an object's layer or of a joint takes
/// effect at the next step, for pairs that already touch too: their contact points are dropped.
class LayerDispatcher final : public btCollisionDispatcher {
public:
    /// A dispatcher reading matrix (owned by the scene, outliving the dispatcher).
    LayerDispatcher(btCollisionConfiguration* config, const LayerMatrix& matrix);

    /// Bullet's test (awake, not linked by a joint), then the layer matrix.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    /// Bullet's algorithm for the pair, except where the matrix asks pairs that nothing can push
    /// to find no contact points: those get an algorithm that keeps a contact manifold exactly
    /// when and as long as Bullet's would (the solver's order of work on the other pairs follows
    /// the list of manifolds), leaves it empty and costs no test.
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared,
                                        ebtDispatcherQueryType type) override;
    /// Whether the layers of a and b meet (a trigger in the pair selects the trigger table).
    bool LayersMeet(const btCollisionObject& a, const btCollisionObject& b) const;

    /// The layer of the scene object behind a collision object of the scene.
    static int LayerOf(const btCollisionObject& object);

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    const LayerMatrix& m_matrix;
};

} // namespace pa::detail
