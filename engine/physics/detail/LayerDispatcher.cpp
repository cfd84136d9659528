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

namespace pa::detail {

LayerDispatcher::LayerDispatcher(btCollisionConfiguration* config, const LayerMatrix& matrix)
    : btCollisionDispatcher(config), m_matrix(matrix) {
    setNearCallback(&LayerDispatcher::NearCallback);
}

int LayerDispatcher::LayerOf(const btCollisionObject& object) {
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
    if (m_matrix.allOn()) return true;
    const int la = LayerOf(a);
    const int lb = LayerOf(b);
    if (!a.hasContactResponse() || !b.hasContactResponse()) return m_matrix.Trigger(la, lb);
    return m_matrix.Solid(la, lb);
}

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && LayersMeet(*a, *b);
}

void LayerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    const auto& self = static_cast<const LayerDispatcher&>(dispatcher);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool apart =
        !self.LayersMeet(*a, *b) || !a->checkCollideWith(b) || !b->checkCollideWith(a);
    if (!apart) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // A pair set apart keeps no contact points: neither the solver nor the contact events may
    // see the ones it had while it still met.
    if (pair.m_algorithm) {
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
}

} // namespace pa::detail
