#include "games/common/GameModule.h"
#include "games/towers/Registration.h"
#include "games/towers/bot/TowersBot.h"

namespace pa::games {

/// The tower conquest: ten boards of generator and operator towers, and a bot that plays them.
GameModule TowersModule() {
    return {.name = "towers",
            .builds = {"towers"},
            .registerTypes = &RegisterTowersTypes,
            .bot = [] { return std::make_unique<TowersBot>(); }};
}

} // namespace pa::games
