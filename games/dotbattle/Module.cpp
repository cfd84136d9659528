#include "games/common/GameModule.h"
#include "games/dotbattle/Registration.h"
#include "games/dotbattle/bot/DotBattleBot.h"

namespace pa::games {

/// The dot battle: the sword match and the push match, and one bot that plays both.
GameModule DotbattleModule() {
    return {.name = "dotbattle",
            .builds = {"dotbattle", "dotbattle-push"},
            .registerTypes = &Mathc3::RegisterTypes,
            .bot = [] { return std::make_unique<Mathc3::DotBattleBot>(); }};
}

} // namespace pa::games
