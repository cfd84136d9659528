/*
 * Makes the component classes known to the global type registry by name: the engine groups come
 * first, then the runner's own components.
 */
#include "games/runner/Registration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/visual/VisualTypes.h"
#include "games/runner/CamController.h"
#include "games/runner/FinishLine.h"
#include "games/runner/GM.h"
#include "games/runner/Gate.h"
#include "games/runner/Machine.h"
#include "games/runner/Player.h"
#include "games/runner/UiController.h"

namespace Loomrun {

void RegisterTypes() {
    pa::RegisterUiTypes();
    pa::RegisterVisualTypes();
    pa::RegisterPhysicsTypes();
    pa::RegisterInputTypes();
    pa::RegisterAudioTypes();
    auto& r = pa::TypeRegistry::Global();
    // The string is the name scene files use for the class, so changing one without updating the
    // scenes leaves them naming a class the registry does not know.
    r.AddComponent<Player>("Loomrun.Player");
    r.AddComponent<GM>("Loomrun.GM");
    r.AddComponent<CamController>("Loomrun.CamController");
    r.AddComponent<UiController>("Loomrun.UiController");
    r.AddComponent<Gate>("Loomrun.Gate");
    r.AddComponent<Machine>("Loomrun.Machine");
    r.AddComponent<FinishLine>("Loomrun.FinishLine");
}

} // namespace Loomrun
