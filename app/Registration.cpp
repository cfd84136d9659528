#include "app/Registration.h"

#include "engine/audio/AudioTypes.h"
#include "games/brick/BrickTypes.h"
#include "games/sandbox/Lifetime.h"
#include "games/shell/ShellTypes.h"

namespace pa::app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAudioTypes();
    Sandbox::RegisterTypes();
    RegisterShellTypes();
    Brick::RegisterTypes();
}

} // namespace pa::app
