/*
 * Fills the global type registry, first with the engine's own type groups and then with the game's
 * asset and component classes. Each game class is entered under a string name.
 */
#include "games/towers/Registration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/visual/VisualTypes.h"
#include "games/towers/GameController.h"
#include "games/towers/MoveGuide.h"
#include "games/towers/TargetArrow.h"
#include "games/towers/Tower.h"
#include "games/towers/UiController.h"
#include "games/towers/Unit.h"
#include "games/towers/UnitData.h"

void RegisterTowersTypes() {
    // The engine classes the tower files use (registering twice is harmless).
    pa::RegisterUiTypes();
    pa::RegisterVisualTypes();
    pa::RegisterPhysicsTypes();
    pa::RegisterInputTypes();
    pa::RegisterAudioTypes();
    // The strings are the names scene files refer to, so renaming one here also means changing the
    // files that use it.
    auto& r = pa::TypeRegistry::Global();
    r.AddAsset<UnitData>("UnitData");
    r.AddComponent<Unit>("Unit");
    r.AddComponent<Tower>("Tower");
    r.AddComponent<TargetArrow>("TargetArrow");
    r.AddComponent<GameController>("GameController");
    r.AddComponent<UiController>("UiController");
    r.AddComponent<MoveGuide>("MoveGuide");
}
