#pragma once

#include "games/common/AppRequests.h"
#include "games/common/GameModule.h"

#include <memory>
#include <string>
#include <vector>

namespace pa {
class AssetDatabase;
}

namespace pa::app {

/// The program runs the games' bots.
using games::Bot;
/// Scenes ask the program to open a build, go home or quit.
using games::AppRequests;

/// Every game module of the program, in the order of games/CMakeLists.txt (a generated list).
const std::vector<games::GameModule>& GameModules();

/// The module of modules that owns build id, or nullptr.
const games::GameModule*
ModuleOfBuild(const std::string& id, const std::vector<games::GameModule>& modules = GameModules());

/// A bot for build id (the build's own bot, else its game's), or nullptr when it has none.
std::unique_ptr<games::Bot> MakeBot(const std::string& id,
                                    const std::vector<games::GameModule>& modules = GameModules());

/// What does not match between modules and the build files under assets: a shown build no module
/// owns, a build owned twice, a module's build without its file, a build bot for a foreign build.
std::vector<std::string>
ModuleListErrors(AssetDatabase& assets,
                 const std::vector<games::GameModule>& modules = GameModules());

} // namespace pa::app
