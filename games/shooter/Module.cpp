#include "games/common/GameModule.h"
#include "games/shooter/Registration.h"
#include "games/shooter/bot/ShooterBot.h"

namespace pa::games {

/// The ball shooter: three lanes of growing difficulty, and a bot that plays them by touch.
GameModule ShooterModule() {
    return {.name = "shooter",
            .builds = {"shooter"},
            .registerTypes = &Gustorb::RegisterTypes,
            .bot = [] { return std::make_unique<Gustorb::ShooterBot>(); }};
}

} // namespace pa::games
