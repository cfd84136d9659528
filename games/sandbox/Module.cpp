#include "games/common/GameModule.h"
#include "games/sandbox/Lifetime.h"

namespace pa::games {

/// The engine demo: clones and timers, played by hand only.
GameModule SandboxModule() {
    return {.name = "sandbox", .builds = {"sandbox"}, .registerTypes = &Sandbox::RegisterTypes};
}

} // namespace pa::games
