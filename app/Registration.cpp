#include "app/Registration.h"

#include "app/bots/BrickBot.h"
#include "app/bots/DotBattleBot.h"
#include "app/hub/Hub.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/visual/VisualTypes.h"
#include "games/brick/BrickTypes.h"
#include "games/dotbattle/Registration.h"
#include "games/sandbox/Lifetime.h"
#include "games/shell/ShellTypes.h"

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
    Sandbox::RegisterTypes();
    RegisterShellTypes();
    Brick::RegisterTypes();
    Mathc3::RegisterTypes();
    RegisterBot("brick", [] { return std::make_unique<BrickBot>(); });
    RegisterBot("dotbattle", [] { return std::make_unique<DotBattleBot>(); });
}

} // namespace pa::app
