/*
 * Finds which game module owns a build, makes the build's bot, and compares the module list with
 * the build files. The lookups scan the vector they are given, and MakeBot starts from
 * ModuleOfBuild. ModuleListErrors gathers its findings as lines of text instead of stopping at the
 * first, so one run shows them together.
 */
#include "app/GameModules.h"

#include "engine/assets/BuildList.h"

#include <algorithm>
#include <map>

namespace pa::app {

namespace {
std::string BuildFile(const std::string& id) {
    return "assets/builds/" + id + ".json";
}

std::string ModuleFile(const games::GameModule& module) {
    return "games/" + module.name + "/Module.cpp";
}

// Ids must match exactly: owning "brick" does not cover "brick-pixel", which needs an entry of its
// own.
bool Owns(const games::GameModule& module, const std::string& id) {
    return std::find(module.builds.begin(), module.builds.end(), id) != module.builds.end();
}
} // namespace

// The first module listing the id wins. The result points into modules, so it must not outlive
// that vector or a change to it.
const games::GameModule* ModuleOfBuild(const std::string& id,
                                       const std::vector<games::GameModule>& modules) {
    for (const games::GameModule& module : modules) {
        if (Owns(module, id)) return &module;
    }
    return nullptr;
}

std::unique_ptr<games::Bot> MakeBot(const std::string& id,
                                    const std::vector<games::GameModule>& modules) {
    const games::GameModule* module = ModuleOfBuild(id, modules);
    if (!module) return nullptr;
    // An entry with an empty factory is passed over, and the build then gets the game's bot, if
    // there is one.
    for (const auto& [build, factory] : module->buildBots) {
        if (build == id && factory) return factory();
    }
    return module->bot ? module->bot() : nullptr;
}

std::vector<std::string> ModuleListErrors(AssetDatabase& assets,
                                          const std::vector<games::GameModule>& modules) {
    std::vector<std::string> errors;
    const std::vector<std::string> available = BuildList::Available(assets);
    // Maps each build id to the modules listing it, for the duplicate and the missing-owner checks
    // below. A module that lists one id twice appears twice and is reported too.
    std::map<std::string, std::vector<std::string>> owners;
    for (const games::GameModule& module : modules) {
        for (const std::string& id : module.builds) {
            owners[id].push_back(module.name);
            if (std::find(available.begin(), available.end(), id) == available.end())
                errors.push_back(ModuleFile(module) + ": build \"" + id + "\" has no file " +
                                 BuildFile(id));
        }
        for (const auto& [id, factory] : module.buildBots) {
            if (!Owns(module, id))
                errors.push_back(ModuleFile(module) + ": a bot for build \"" + id +
                                 "\", which the module does not own");
        }
    }
    for (const auto& [id, names] : owners) {
        if (names.size() < 2) continue;
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        errors.push_back(BuildFile(id) + ": owned by more than one module (" + list + ")");
    }
    for (const std::string& id : available) {
        if (owners.count(id)) continue;
        bool hidden = false;
        try {
            hidden = BuildList::Load(assets, id).hidden;
        } catch (const std::exception&) {
            // Its loader reports a build that does not load; it still wants an owner.
        }
        // A hidden build may go without an owner. When loading throws, hidden is still false, so
        // the build is reported.
        if (!hidden)
            errors.push_back(BuildFile(id) +
                             ": no game module owns this build (list it in a game's Module.cpp)");
    }
    return errors;
}

} // namespace pa::app
