#include "games/common/GameModule.h"
#include "games/prototypes/PrototypesTypes.h"

namespace pa::games {

/// The two prototypes: the stack lane shifter and the checkerboard floor laid out in the editor.
GameModule PrototypesModule() {
    return {
        .name = "prototypes", .builds = {"prototypes"}, .registerTypes = &RegisterPrototypesTypes};
}

} // namespace pa::games
