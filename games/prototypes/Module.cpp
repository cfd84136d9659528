#include "games/common/GameModule.h"
#include "games/prototypes/PrototypesTypes.h"
#include "games/prototypes/bot/PrototypesBot.h"

namespace pa::games {

/// The two prototypes: the stack lane shifter and the checkerboard floor laid out in the editor,
/// and a bot that shifts the stacks there and back and opens the floor.
GameModule PrototypesModule() {
    return {.name = "prototypes",
            .builds = {"prototypes"},
            .registerTypes = &RegisterPrototypesTypes,
            .bot = [] { return std::make_unique<PrototypesBot>(); }};
}

} // namespace pa::games
