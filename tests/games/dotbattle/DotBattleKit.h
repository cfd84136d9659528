#pragma once

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"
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
namespace app {
class Session;
} // namespace app
namespace games {
class Bot;
} // namespace games
} // namespace pa

namespace Mathc3 {
class UI;
}

namespace dotbattle_test {

/// Spacing of the shipped grids: rays of 1 (orthogonal) and 2 (diagonal) reach exactly the
/// eight neighbours of a cell.
constexpr float kSpacing = 1.2f;

/// The shipped table of the computer's paces.
constexpr const char* kDifficultyTable = "data/dotbattle/Difficulties.json";

/// Registers the classes and makes a world the tests can fill.
pa::test::TestWorld MakeWorld(std::uint64_t seed = 1);

/// Builds the objects of a scene description held in memory, as a scene file would, without the
/// classes' rules: the kit's fixtures are partial scenes.
inline std::vector<pa::SceneObject*> Spawn(pa::World& world, const nlohmann::json& objects) {
    return pa::test::Spawn(world, objects, pa::test::SpawnRules::Skipped);
}

/// A board object with columns x rows cells of the shipped cell template, column by column,
/// drawing from the five shipped dot templates. extraFields are added to the board's fields.
nlohmann::json BoardJson(const std::string& name, int columns, int rows, const pa::Vec3& at,
                         const nlohmann::json& extraFields = nlohmann::json::object());

/// Path of the shipped dot template of a colour.
std::string DotTemplate(Mathc3::Dot::TYPE type);

/// The colour of a letter: B, R, P, Y or G.
Mathc3::Dot::TYPE ColourOf(char letter);

/// Replaces every dot of the board by a dot of the colour its letter gives ('.' leaves the cell
/// empty). rows[0] is the top row, as the grid is seen from above with +z up.
void Paint(pa::World& world, Mathc3::Board& board, const std::vector<std::string>& rows);

/// Feeds the mouse through the real input path, one frame per call.
class Mouse {
public:
    explicit Mouse(pa::test::TestWorld& tw) : m_tw(tw) {}
    /// Moves without pressing.
    void Move(const pa::Vec2& at);
    /// Moves there and presses.
    void Down(const pa::Vec2& at);
    /// Moves there while held, in steps frames.
    void DragTo(const pa::Vec2& at, int steps = 6);
    /// Releases where the pointer is.
    void Up();
    /// Presses on the first point, drags through the others and releases.
    void Draw(const std::vector<pa::Vec2>& points);

private:
    void Send(pa::InputEvent::Kind kind, const pa::Vec2& at);
    pa::test::TestWorld& m_tw;
    pa::Vec2 m_at{0.0f};
};

/// Screen position of a world point through the main camera.
pa::Vec2 ScreenOf(pa::World& world, const pa::Vec3& point);

/// Screen positions of board cells given as (column, row).
std::vector<pa::Vec2> CellPoints(pa::World& world, const Mathc3::Board& board,
                                 const std::vector<std::pair<int, int>>& cells);

/// "c,r" for every cell of a chain, joined by spaces (for readable failures).
std::string Describe(const Mathc3::Board& board,
                     const std::vector<pa::Ref<Mathc3::DotHolder>>& chain);

/// A shipped dot-battle build opened the way the program opens it (an in-memory store with the
/// given level, the random source seeded with seed), optionally played by the game's bot.
class Match : public pa::test::PlayedSession {
public:
    Match(int level, const std::string& build = "dotbattle", const std::string& scene = "",
          bool withBot = true, pa::Vec2 screen = {540, 960}, std::uint64_t seed = 1);
    ~Match();

    pa::PreferenceStore& prefs();
    pa::SceneManager& scenes();
    Mathc3::UI* hud();
    /// The computer's board (true) or the player's (false).
    Mathc3::Board* board(bool ai);
    /// Whether an object is shown.
    static bool Shown(const pa::SceneObject* o) { return o && o->activeInHierarchy(); }
};

} // namespace dotbattle_test
