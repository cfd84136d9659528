/*
 * Builds and drives dot-battle scenes for the tests at two levels. For small fixtures, a board is
 * described as JSON, its dots are painted from letters, and mouse strokes are fed as input events
 * with frames run between them. For whole games, Match opens a headless session, stores the level
 * and then opens the build, with a bot if asked. Cell coordinates are (column, row) throughout,
 * and the screen helpers turn them into the points that the mouse takes.
 */
#include "tests/games/dotbattle/DotBattleKit.h"

#include "app/GameModules.h"
#include "app/Registration.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "games/common/Progress.h"
#include "games/dotbattle/UI.h"

namespace dotbattle_test {

using nlohmann::json;

pa::test::TestWorld MakeWorld(std::uint64_t seed) {
    // Comes before the world is made, so that components named by type in JSON and templates can
    // be created in it.
    pa::app::RegisterAllTypes();
    return pa::test::TestWorld(seed);
}

std::string DotTemplate(Mathc3::Dot::TYPE type) {
    // Indexed by the enum's value, so the names must stay in the order of Dot::TYPE.
    static const char* names[] = {"Blue", "Red", "Purple", "Yellow", "Green"};
    return std::string("templates/dotbattle/dots/") + names[static_cast<int>(type)] + "Dot.json";
}

Mathc3::Dot::TYPE ColourOf(char letter) {
    switch (letter) {
    case 'R':
        return Mathc3::Dot::TYPE::Red;
    case 'P':
        return Mathc3::Dot::TYPE::Purple;
    case 'Y':
        return Mathc3::Dot::TYPE::Yellow;
    case 'G':
        return Mathc3::Dot::TYPE::Green;
    // Covers 'B' and also every letter not listed, so a mistyped letter in a painted row gives a
    // blue dot.
    default:
        return Mathc3::Dot::TYPE::Blue;
    }
}

json BoardJson(const std::string& name, int columns, int rows, const pa::Vec3& at,
               const json& extraFields) {
    // Columns run in the outer loop, so cell (i, j) is child i * rows + j: with 3 rows, cell (2,
    // 1) is child 7.
    json cells = json::array();
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j)
            cells.push_back({{"template", "templates/dotbattle/Cell.json"},
                             {"position", {i * kSpacing, 0.0f, j * kSpacing}}});
    }
    json prefabs = json::array();
    for (int t = 0; t < Mathc3::Dot::kTypeCount; ++t)
        prefabs.push_back(DotTemplate(static_cast<Mathc3::Dot::TYPE>(t)));
    json fields = {{"m_row", rows},           {"m_column", columns},
                   {"m_rowOffset", kSpacing}, {"m_columnOffset", kSpacing},
                   {"m_dotPrefabs", prefabs}, {"m_difficultyTable", kDifficultyTable}};
    // Copied last, so an extra field with the same name replaces the default set above.
    for (auto it = extraFields.begin(); it != extraFields.end(); ++it)
        fields[it.key()] = it.value();
    return {{"name", name},
            {"id", name},
            {"position", {at.x, at.y, at.z}},
            {"components", {{{"type", "Mathc3.Board"}, {"fields", fields}}}},
            {"children", cells}};
}

void Paint(pa::World& world, Mathc3::Board& board, const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    for (int r = 0; r < height; ++r) {
        const int row = height - 1 - r;
        for (int column = 0; column < static_cast<int>(rows[r].size()); ++column) {
            Mathc3::DotHolder* cell = board.Cell(column, row);
            if (!cell) continue;
            // The old dot goes at once, not at the end of a frame, and the cell's reference is
            // cleared before '.' is tested, so a skipped cell is truly empty.
            if (Mathc3::Dot* old = cell->GetDot()) world.DestroyImmediate(old->object());
            cell->SetDot(nullptr);
            const char letter = rows[r][column];
            if (letter == '.') continue;
            pa::TemplateRef tmpl{
                &world.Service<pa::AssetDatabase>().LoadTemplate(DotTemplate(ColourOf(letter)))};
            pa::SceneObject& dot = world.Instantiate(tmpl, cell->transform().position(),
                                                     pa::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            cell->SetDot(dot.GetComponent<Mathc3::Dot>());
        }
    }
}

// Feeds one event without running a frame, and remembers the position for Up and for the start of
// the next drag.
void Mouse::Send(pa::InputEvent::Kind kind, const pa::Vec2& at) {
    pa::InputEvent e;
    e.kind = kind;
    e.x = at.x;
    e.y = at.y;
    m_tw->Service<pa::Input>().Feed(e);
    m_at = at;
}

void Mouse::Move(const pa::Vec2& at) {
    Send(pa::InputEvent::Kind::MouseMove, at);
    m_tw.Frame();
}

void Mouse::Down(const pa::Vec2& at) {
    // The pointer is moved there first, so the press does not arrive while it is still at its old
    // place.
    Send(pa::InputEvent::Kind::MouseMove, at);
    Send(pa::InputEvent::Kind::MouseDown, at);
    m_tw.Frame();
}

void Mouse::DragTo(const pa::Vec2& at, int steps) {
    // Copied because Send overwrites m_at at every step. From x = 0 to 60 in 6 steps, the moves
    // land on 10, 20 and so on up to exactly 60.
    const pa::Vec2 from = m_at;
    for (int i = 1; i <= steps; ++i) {
        Send(pa::InputEvent::Kind::MouseMove, from + (at - from) * (float(i) / float(steps)));
        m_tw.Frame();
    }
}

void Mouse::Up() {
    Send(pa::InputEvent::Kind::MouseUp, m_at);
    m_tw.Frame();
}

// Needs at least one point; with just one, it is a press and a release without a drag.
void Mouse::Draw(const std::vector<pa::Vec2>& points) {
    Down(points.front());
    m_tw.Frame(); // the press cell reports its drag from the next frame on
    for (std::size_t i = 1; i < points.size(); ++i)
        DragTo(points[i]);
    Up();
}

pa::Vec2 ScreenOf(pa::World& world, const pa::Vec3& point) {
    const pa::Vec3 s = pa::Camera::Main(world)->WorldToScreenPoint(point);
    return {s.x, s.y};
}

std::vector<pa::Vec2> CellPoints(pa::World& world, const Mathc3::Board& board,
                                 const std::vector<std::pair<int, int>>& cells) {
    std::vector<pa::Vec2> out;
    for (auto [c, r] : cells)
        out.push_back(ScreenOf(world, board.Cell(c, r)->transform().position()));
    return out;
}

std::string Describe(const Mathc3::Board& board,
                     const std::vector<pa::Ref<Mathc3::DotHolder>>& chain) {
    std::string out;
    for (const auto& h : chain) {
        if (!out.empty()) out += " ";
        bool found = false;
        for (int c = 0; c < board.columns() && !found; ++c) {
            for (int r = 0; r < board.rows() && !found; ++r) {
                if (board.Cell(c, r) == h.get()) {
                    out += std::to_string(c) + "," + std::to_string(r);
                    found = true;
                }
            }
        }
        // Marks a chain entry that matches no cell of this board, so the text still has one item
        // per entry.
        if (!found) out += "?";
    }
    return out;
}

Match::Match(int level, const std::string& build, const std::string& scene, bool withBot,
             pa::Vec2 screen, std::uint64_t seed) {
    pa::app::Options options;
    options.headless = true;
    options.seed = seed;
    std::string error;
    int code = 0;
    m_session = pa::app::Session::Open(options, error, code);
    // A constructor has no return value to report failure with, so the session's error text is
    // thrown.
    if (!m_session) throw std::runtime_error(error);
    world().log().SetCapture(true);
    // The level has to be in the store under this build before OpenBuild below, so that the build
    // starts on it; the screen size is set ahead of the scene too.
    Progress(world(), build).SetLevel(level);
    world().Service<pa::Input>().SetScreenSize(static_cast<int>(screen.x),
                                               static_cast<int>(screen.y));
    m_session->OpenBuild(build, scene);
    world().Step(pa::test::TestWorld::kFrame); // the scene starts
    if (withBot) m_bot = pa::app::MakeBot(build);
}

Match::~Match() = default;

pa::PreferenceStore& Match::prefs() {
    return world().Service<pa::PreferenceStore>();
}

pa::SceneManager& Match::scenes() {
    return world().Service<pa::SceneManager>();
}

Mathc3::UI* Match::hud() {
    return world().FindFirst<Mathc3::UI>();
}

// Gives the first board on the asked side, or null when the open scene has none, so callers need
// to check before use.
Mathc3::Board* Match::board(bool ai) {
    for (Mathc3::Board* b : world().FindAll<Mathc3::Board>())
        if (b->isAI() == ai) return b;
    return nullptr;
}

} // namespace dotbattle_test
