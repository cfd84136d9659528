#include "games/common/GameModule.h"
#include "games/common/Progress.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Registration.h"
#include "games/dotbattle/bot/DotBattleBot.h"

namespace pa::games {

/// The dot battle: the sword match and the push match, and one bot that plays both.
GameModule DotbattleModule() {
    return {.name = "dotbattle",
            .builds = {"dotbattle", "dotbattle-push"},
            .registerTypes = &Mathc3::RegisterTypes,
            .bot = [] { return std::make_unique<Mathc3::DotBattleBot>(); },
            // The scene Continue would open for the saved level: the fifth levels' own match.
            .openingScene =
                [](World& world) { return Mathc3::Board::SceneForLevel(Progress(world).Level()); }};
}

} // namespace pa::games
