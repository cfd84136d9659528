#include "games/common/GameModule.h"
#include "games/shell/ShellTypes.h"

namespace pa::games {

/// The shell: components every game's scenes use (level manager, switches, rotators); no build.
GameModule ShellModule() {
    return {.name = "shell", .registerTypes = &RegisterShellTypes};
}

} // namespace pa::games
