#pragma once

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "games/shooter/GM.h"
#include "games/shooter/UIController.h"
#include "tests/games/common/PlayedSession.h"
#include "tests/support/Spawn.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pa {
class PreferenceStore;
class SceneManager;
class Analytics;
namespace app {
class Session;
} // namespace app
namespace games {
class Bot;
} // namespace games
} // namespace pa

namespace shooter_test {

/// A shipped shooter level opened the way the program opens it (an in-memory store holding the
/// given level), optionally played by the game's bot.
class Lane : public pa::test::PlayedSession {
public:
    explicit Lane(int level = 1, bool withBot = true, std::uint64_t seed = 1,
                  const std::string& scene = "");
    ~Lane();

    pa::PreferenceStore& prefs();
    pa::SceneManager& scenes();
    pa::Analytics& analytics();
    Gustorb::GM* gm();
    Gustorb::UIController* hud();
    /// Whether an object is shown.
    static bool Shown(const pa::SceneObject* o) { return o && o->activeInHierarchy(); }
};

} // namespace shooter_test

namespace shooter_test {

/// Registers every class and makes a headless world for unit fixtures.
pa::test::TestWorld MakeWorld(std::uint64_t seed = 1);

/// Builds the objects of a scene description held in memory, as a scene file would, without the
/// classes' rules: the kit's fixtures are partial scenes.
inline std::vector<pa::SceneObject*> Spawn(pa::World& world, const nlohmann::json& objects) {
    return pa::test::Spawn(world, objects, pa::test::SpawnRules::Skipped);
}

/// A shipped enemy template, optionally with another health, at a place (facing -z).
nlohmann::json EnemyAt(const std::string& name, const pa::Vec3& at, int health = 0);

/// The shipped ball template at a place, its label showing power.
nlohmann::json BallAt(const pa::Vec3& at, const std::string& power);

} // namespace shooter_test
