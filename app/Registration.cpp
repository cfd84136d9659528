/*
 * Runs the engine's and the hub's registration, then the game modules' hooks, once per process;
 * the flag is set before the work starts.
 */
#include "app/Registration.h"

#include "app/GameModules.h"
#include "app/hub/Hub.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/visual/VisualTypes.h"

namespace pa::app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPhysicsTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterVisualTypes();
    RegisterAudioTypes();
    RegisterHubTypes();
    for (const games::GameModule& module : GameModules()) {
        // A module may leave this hook unset, so it is tested first.
        if (module.registerTypes) module.registerTypes();
    }
}

} // namespace pa::app
