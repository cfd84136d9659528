#pragma once

#include "games/common/Bot.h"

#include <string>
#include <utility>
#include <vector>

namespace pa {
class World;
}

namespace pa::games {

/// What one game folder brings to the collection. Each folder games/<name>/ defines, in its
/// Module.cpp, `pa::games::GameModule <Name>Module()` (the folder name with a capital first letter:
/// BrickModule, DotbattleModule); games/CMakeLists.txt lists those functions for the program.
struct GameModule {
    /// The folder name under games/.
    std::string name;
    /// The builds the game owns, each a file assets/builds/<id>.json.
    std::vector<std::string> builds;
    /// Registers the game's classes for scene files; nullptr when it has none.
    void (*registerTypes)() = nullptr;
    /// The bot of every build of the game; empty when the game has none.
    BotFactory bot;
    /// The build index a build of the game opens at when no scene is asked for (the level the
    /// player left at may call for another scene than the first); nullptr opens index 0.
    int (*openingScene)(pa::World& world) = nullptr;
    /// Bots of single builds (build id, factory): each takes the place of bot for its build.
    std::vector<std::pair<std::string, BotFactory>> buildBots;
};

} // namespace pa::games
