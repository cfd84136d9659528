/*
 * Sorts what enters the volume by layer: a ball is only announced through OnBallDestroy, while an
 * enemy part leads up to its topmost object, which is destroyed.
 */
#include "games/shooter/Destroyer.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "games/shooter/Enemy.h"

namespace Gustorb {

void Destroyer::Describe(pa::TypeBuilder<Destroyer>&) {}

void Destroyer::OnTriggerEnter(const pa::Contact& contact) {
    if (!contact.otherObject) return;
    if (contact.otherLayer == Enemy::kBallLayer) {
        OnBallDestroy.Raise(world(), contact.otherObject);
    } else if (contact.otherLayer == Enemy::kBodyLayer) {
        pa::SceneObject* root = contact.otherObject;
        while (root->parent())
            root = root->parent();
        // Several parts of one enemy can enter before it is gone.
        if (!root->destroyPending()) world().Destroy(*root);
    }
}

} // namespace Gustorb
