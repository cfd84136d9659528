#pragma once

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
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
namespace app {
class Session;
}
namespace games {
class Bot;
}
} // namespace pa

class Tower;
class GameController;
class UiController;

namespace towers_test {

/// Registers every class and makes a world the tests can fill.
pa::test::TestWorld MakeWorld(std::uint64_t seed = 1);

/// Builds the objects of a scene description held in memory, as a scene file would, holding them
/// to the classes' rules (required fields, checks); throws LoadError like the loader.
using pa::test::Spawn;

/// A shipped generator tower (team, count) at (x, 0, z) named name.
nlohmann::json Generator(const std::string& name, int team, int count, float x, float z);
/// A shipped operator tower ("Plus", "Minus", "Times", "Divide") at (x, 0, z) named name.
nlohmann::json Operator(const std::string& name, const std::string& kind, float x, float z);

/// The tower called name, or nullptr.
Tower* FindTower(pa::World& world, const std::string& name);

/// Every captured log line, in order, that is one of the given lines.
std::vector<std::string> LinesAmong(pa::World& world, const std::vector<std::string>& wanted);

/// A shipped tower level opened the way the program opens it (an in-memory store with the given
/// level), optionally played by the game's bot; the pointer is driven through the mouse.
class Level {
public:
    explicit Level(const std::string& scene, int level = 1, bool withBot = false);
    ~Level();

    pa::World& world();
    pa::PreferenceStore& prefs();
    pa::SceneManager& scenes();
    GameController* controller();
    UiController* hud();
    Tower* tower(const std::string& name);
    /// Whether an object is shown.
    static bool Shown(const pa::SceneObject* o) { return o && o->activeInHierarchy(); }

    /// Steps one frame (the bot, if any, feeding its input first).
    void Frame();
    /// Steps frames until done or maxSeconds pass; returns whether done became true.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);
    /// Steps for seconds.
    void RunFor(float seconds);

    /// Screen point of a tower's collision box centre.
    pa::Vec2 ScreenOf(const std::string& tower);
    /// Screen point of a tower's number badge (the back of its label), up (-1 to 1) of its radius
    /// above or below its centre as the screen shows it.
    pa::Vec2 BadgeScreenOf(const std::string& tower, float up = 0.0f);
    /// Screen point of a point in the world.
    pa::Vec2 ScreenOfPoint(const pa::Vec3& world);
    /// Presses on a tower and holds it one frame, so that the press becomes a drag.
    void PressOn(const std::string& tower);
    /// Moves the held pointer to a tower in a few frames.
    void DragTo(const std::string& tower);
    /// Moves the pointer to a screen point in a few frames.
    void DragToPoint(const pa::Vec2& to);
    /// Moves the held pointer by offset pixels in a few frames.
    void DragBy(const pa::Vec2& offset);
    /// Releases the pointer where it is.
    void Release();
    /// The whole move as one drag: A, O, B, back through O, T; then the release.
    void Move(const std::string& a, const std::string& o, const std::string& b,
              const std::string& t);
    /// Taps a UI element with the mouse.
    void Tap(const pa::Component* c);

private:
    void Feed(pa::InputEvent::Kind kind, const pa::Vec2& at);
    std::unique_ptr<pa::app::Session> m_session;
    std::unique_ptr<pa::games::Bot> m_bot;
    pa::Vec2 m_at{0.0f};
};

} // namespace towers_test
