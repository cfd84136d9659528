#include "games/brick/BrickTypes.h"
#include "games/brick/bot/BrickBot.h"
#include "games/common/GameModule.h"

namespace pa::games {

/// The brick walls: the pixel wall and the classic wall, and one bot that plays either.
GameModule BrickModule() {
    return {.name = "brick",
            .builds = {"brick-classic", "brick-pixel"},
            .registerTypes = &Brick::RegisterTypes,
            .bot = [] { return std::make_unique<Brick::BrickBot>(); }};
}

} // namespace pa::games
