#include "games/common/GameModule.h"
#include "games/runner/Registration.h"
#include "games/runner/bot/RunnerBot.h"

namespace pa::games {

/// The stamp runner: five level scenes and a bot that steers under chosen gates.
GameModule RunnerModule() {
    return {.name = "runner",
            .builds = {"runner"},
            .registerTypes = &Loomrun::RegisterTypes,
            .bot = [] { return std::make_unique<Loomrun::RunnerBot>(); }};
}

} // namespace pa::games
