/*
 * Fills the global type registry with what the shooter's scene files can name: first the engine's
 * UI, visual, physics, input and audio types, then the game's own components. It has to run before
 * a scene that uses them is loaded.
 */
#include "games/shooter/Registration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/visual/VisualTypes.h"
#include "games/shooter/Destroyer.h"
#include "games/shooter/Enemy.h"
#include "games/shooter/GM.h"
#include "games/shooter/LaneCamera.h"
#include "games/shooter/NumberLayout.h"
#include "games/shooter/Player.h"
#include "games/shooter/UIController.h"

namespace Gustorb {

void RegisterTypes() {
    // The engine classes the shooter's files use (registering twice is harmless).
    pa::RegisterUiTypes();
    pa::RegisterVisualTypes();
    pa::RegisterPhysicsTypes();
    pa::RegisterInputTypes();
    pa::RegisterAudioTypes();
    auto& r = pa::TypeRegistry::Global();
    // The string is the name scene files know the class by, so changing it breaks files that
    // already use it.
    r.AddComponent<Player>("Gustorb.Player");
    r.AddComponent<Enemy>("Gustorb.Enemy");
    r.AddComponent<Destroyer>("Gustorb.Destroyer");
    r.AddComponent<GM>("Gustorb.GM");
    r.AddComponent<UIController>("Gustorb.UIController");
    r.AddComponent<LaneCamera>("Gustorb.LaneCamera");
    r.AddComponent<NumberLayout>("Gustorb.NumberLayout");
}

} // namespace Gustorb
