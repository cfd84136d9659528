#pragma once

#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"

namespace Gustorb {

/// A trigger volume at the lane's end and below the ground: balls that reach it are handed to
/// the manager for removal, and a fallen enemy body that reaches it is removed whole.
class Destroyer : public pa::Component {
public:
    /// Raised with a ball that entered the volume.
    inline static const pa::ClassEvent<pa::SceneObject*> OnBallDestroy;

    /// Describes the class for scene files.
    static void Describe(pa::TypeBuilder<Destroyer>& t);

    /// Balls go to the manager; enemy parts take their whole enemy with them.
    void OnTriggerEnter(const pa::Contact& contact) override;
};

} // namespace Gustorb
