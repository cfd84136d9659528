#pragma once

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "games/shooter/GM.h"
#include "games/shooter/UIController.h"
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
class Lane {
public:
    explicit Lane(int level = 1, bool withBot = true, std::uint64_t seed = 1,
                  const std::string& scene = "");
    ~Lane();

    pa::World& world();
    pa::PreferenceStore& prefs();
    pa::SceneManager& scenes();
    pa::Analytics& analytics();
    Gustorb::GM* gm();
    Gustorb::UIController* hud();
    /// Whether an object is shown.
    static bool Shown(const pa::SceneObject* o) { return o && o->activeInHierarchy(); }
    /// Steps one frame, the bot feeding its input first.
    void Frame();
    /// Steps n frames.
    void Frames(int n);
    /// Steps frames until done or maxSeconds pass; returns whether done became true.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);
    /// Feeds one mouse event and steps a frame.
    void Feed(pa::InputEvent::Kind kind, const pa::Vec2& at);
    /// Taps a UI element with the mouse (three frames).
    void Tap(const pa::Component* c);

private:
    std::unique_ptr<pa::app::Session> m_session;
    std::unique_ptr<pa::games::Bot> m_bot;
};

} // namespace shooter_test

namespace shooter_test {

/// Registers every class and makes a headless world for unit fixtures.
pa::test::TestWorld MakeWorld(std::uint64_t seed = 1);

/// Builds the objects of a scene description held in memory, as a scene file would.
std::vector<pa::SceneObject*> Spawn(pa::World& world, const nlohmann::json& objects);

/// A shipped enemy template, optionally with another health, at a place (facing -z).
nlohmann::json EnemyAt(const std::string& name, const pa::Vec3& at, int health = 0);

/// The shipped ball template at a place, its label showing power.
nlohmann::json BallAt(const pa::Vec3& at, const std::string& power);

} // namespace shooter_test
