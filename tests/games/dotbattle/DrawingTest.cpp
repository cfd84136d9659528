// The player's drawing through the real pointer path: selection rules, the line, the hint, and
// chains turned into fighters and launched.
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/Outline.h"
#include "games/dotbattle/Player.h"
#include "games/dotbattle/UI.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using namespace dotbattle_test;
using Mathc3::Board;
using Mathc3::Dot;
using Mathc3::DotHolder;
using Mathc3::Player;
using nlohmann::json;
using Cells = std::vector<std::pair<int, int>>;

constexpr int kColumns = 5;
constexpr int kRows = 3;

// The fields refer to the button and the text by path, so the object names below have to match
// them. The hint starts inactive, which lets a test see the board switch it on.
json Hud() {
    return {{"name", "HUD"},
            {"components",
             {{{"type", "Canvas"}},
              {{"type", "Mathc3.UI"},
               {"fields", {{"m_playBtn", "HUD/Play"}, {"m_releaseGiantText", "HUD/Hint"}}}}}},
            {"children",
             {{{"name", "Play"}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}},
              {{"name", "Hint"}, {"active", false}, {"components", {{{"type", "Text"}}}}}}}};
}

// A playable scene in a bare world: camera, line parent, spawn point, HUD and one 5 x 3 board. The
// world is declared before the mouse because the mouse keeps a reference to it.
struct Table {
    pa::test::TestWorld tw = MakeWorld();
    Mouse mouse{tw};
    Board* board = nullptr;
    Mathc3::UI* hud = nullptr;
    pa::SceneObject* spawn = nullptr;
    pa::SceneObject* lines = nullptr;

    explicit Table(bool play = true, json fields = json::object()) {
        // The middle of the grid, x 2.4 and z 1.2. The camera hangs above it and looks straight
        // down, so the cells map to separate screen points.
        const float cx = (kColumns - 1) * kSpacing / 2, cz = (kRows - 1) * kSpacing / 2;
        json camera = {{"name", "Camera"},
                       {"position", {cx, 12, cz}},
                       {"rotation", {90, 0, 0}},
                       {"components", {{{"type", "Camera"}, {"fields", {{"main", true}}}}}}};
        json boardFields = {{"m_LinePrefab", "templates/dotbattle/Line.json"},
                            {"m_linesParent", "lines"},
                            {"m_lineStartHeight", 0.7},
                            {"m_lineHeight", 0.7},
                            {"m_health", 10},
                            {"m_playerPrefab", "templates/dotbattle/Fighter.json"},
                            {"m_playerBigPrefab", "templates/dotbattle/BigFighter.json"},
                            {"m_playerSpawnPos", "spawn"}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            boardFields[it.key()] = it.value();
        auto roots = Spawn(
            tw.world(), json::array({camera,
                                     {{"name", "Lines"}, {"id", "lines"}},
                                     {{"name", "Spawn"}, {"id", "spawn"}, {"position", {0, 0, 5}}},
                                     Hud(),
                                     BoardJson("Board", kColumns, kRows, {0, 0, 0}, boardFields)}));
        lines = roots[1];
        spawn = roots[2];
        hud = roots[3]->GetComponent<Mathc3::UI>();
        board = roots[4]->GetComponent<Board>();
        // One frame passes so that the objects have started before the play button is clicked.
        tw.Frame();
        if (play) hud->playButton()->Click();
    }
    void Paint(const std::vector<std::string>& rows) {
        // Qualified because a plain Paint would find this member function and not the one of the
        // kit.
        dotbattle_test::Paint(tw.world(), *board, rows);
        tw.RunFor(1.1f); // the new dots settle into their cells
    }
    std::vector<Player*> Fighters() { return tw->FindAll<Player>(); }
    int CountType(Player::TYPE t) {
        int n = 0;
        for (Player* p : Fighters())
            n += p->Type() == t ? 1 : 0;
        return n;
    }
    void Draw(const Cells& cells) { mouse.Draw(CellPoints(tw.world(), *board, cells)); }
    Dot* DotAt(int c, int r) { return board->Cell(c, r)->GetDot(); }
};

// A snake through every cell of the 5 x 3 grid.
const Cells kSnake = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {3, 1}, {2, 1},
                      {1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};

TEST(Drawing, AChainOfTwoIsDroppedAndLeavesNothingBehind) {
    Table t;
    t.Paint({"RRRRR", "RRRRR", "BBRRR"});
    Dot* a = t.DotAt(0, 0);
    Dot* b = t.DotAt(1, 0);
    t.mouse.Down(CellPoints(t.tw.world(), *t.board, {{0, 0}})[0]);
    // The pressed cell reports its drag only from the next frame on, so a drag begun at once could
    // lose the first dot.
    t.tw.Frame();
    t.mouse.DragTo(CellPoints(t.tw.world(), *t.board, {{1, 0}})[0]);
    EXPECT_TRUE(t.board->isDrawing());
    EXPECT_EQ(t.board->selectedHolders().size(), 2u);
    EXPECT_TRUE(a->isHighlighted());
    EXPECT_EQ(t.lines->childCount(), 2) << "one segment per chosen dot";
    t.mouse.Up();
    // One second is longer than the 0.5 s after which cleared columns settle, so a dot taken by
    // mistake would be gone or replaced by now.
    t.tw.RunFor(1.0f);
    EXPECT_TRUE(t.Fighters().empty());
    // Compares pointers, so a new dot of the same colour in this cell would still fail.
    EXPECT_EQ(t.DotAt(0, 0), a) << "the dots stay";
    EXPECT_EQ(t.DotAt(1, 0), b);
    EXPECT_FALSE(a->isHighlighted());
    EXPECT_FALSE(a->isVibrating());
    EXPECT_EQ(t.lines->childCount(), 0);
    EXPECT_FALSE(t.board->isDrawing());
    EXPECT_TRUE(t.board->selectedHolders().empty());
}

// Chains of 3 and 4 make one normal fighter per dot. From 5 on, each full five dots make a big
// fighter and the rest adds nothing: 9 gives 1, 10 gives 2.
TEST(Drawing, FightersByChainLength) {
    struct Case {
        int length, normal, big;
    };
    for (const Case& c :
         {Case{3, 3, 0}, Case{4, 4, 0}, Case{5, 0, 1}, Case{9, 0, 1}, Case{10, 0, 2}}) {
        // A fresh table for each case, because a drawing clears cells and leaves its fighters in
        // the world.
        Table t;
        t.Paint({"BBBBB", "BBBBB", "BBBBB"});
        const Cells path(kSnake.begin(), kSnake.begin() + c.length);
        t.Draw(path);
        EXPECT_EQ(t.CountType(Player::TYPE::Normal), c.normal) << c.length << " dots";
        EXPECT_EQ(t.CountType(Player::TYPE::Big), c.big) << c.length << " dots";
        // The checks fall 0.2, 0.4 and 0.55 s after the release, on both sides of the 0.5 s wait:
        // the cells are still empty at the second and filled at the third.
        t.tw.RunFor(0.2f);
        for (const auto& [col, row] : path)
            EXPECT_EQ(t.DotAt(col, row), nullptr) << c.length << " dots: " << col << "," << row;
        t.tw.RunFor(0.2f);
        EXPECT_EQ(t.DotAt(path[0].first, path[0].second), nullptr) << "settling waits 0.5 s";
        t.tw.RunFor(0.15f);
        for (int col = 0; col < kColumns; ++col)
            for (int row = 0; row < kRows; ++row)
                EXPECT_NE(t.DotAt(col, row), nullptr) << "every column refilled";
    }
}

TEST(Drawing, TheFifthDotShowsTheHintAndTheChainMakesOneBigFighterThere) {
    Table t;
    t.Paint({"GGGGG", "RRRRR", "BBBBB"});
    const auto points =
        CellPoints(t.tw.world(), *t.board, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    const pa::Vec3 fifth = t.board->Cell(4, 0)->transform().position();
    t.mouse.Down(points[0]);
    t.tw.Frame();
    for (int i = 1; i < 4; ++i)
        t.mouse.DragTo(points[i]);
    // Four dots are chosen here, one short of the limit, so neither the hint nor the vibration may
    // have begun.
    EXPECT_FALSE(t.hud->releaseGiantText()->object().activeSelf());
    EXPECT_FALSE(t.DotAt(0, 0)->isVibrating());
    t.mouse.DragTo(points[4]);
    EXPECT_TRUE(t.hud->releaseGiantText()->object().activeSelf());
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(t.DotAt(c, 0)->isVibrating()) << c;
    t.mouse.Up();
    EXPECT_FALSE(t.hud->releaseGiantText()->object().activeSelf());

    auto fighters = t.Fighters();
    ASSERT_EQ(fighters.size(), 1u);
    Player* big = fighters[0];
    EXPECT_EQ(big->Type(), Player::TYPE::Big);
    // The fighter rides on the spawn point, which has already moved in the frame of the release.
    // Taking off that movement from its start at z 5 gives the place where the fighter was made.
    const pa::Vec3 carried = t.spawn->transform().position() - pa::Vec3(0, 0, 5);
    EXPECT_LT(glm::distance(big->transform().position() - carried, fifth), 1e-3f)
        << "made on the 5th dot";
    EXPECT_TRUE(big->IsPlayer());
    EXPECT_EQ(big->dotColorType(), Dot::TYPE::Blue);
    EXPECT_GT(glm::dot(big->transform().forward(), pa::kForward), 0.99f) << "faces +z";
    EXPECT_EQ(big->object().parent(), t.spawn) << "rides on the spawn point";
    EXPECT_FALSE(big->ISActive());
    auto* outline = big->object().GetComponent<pa::Outline>();
    EXPECT_EQ(outline->outlineColor(), big->MaterialColor(Dot::TYPE::Blue)) << "the player's side";

    // The carry takes about a second and moves the spawn point 2 units along z. The fighter is let
    // go there, which is why it ends near fifth.z + 2, while the spawn point goes back to z 5.
    t.tw.RunFor(1.05f);
    EXPECT_TRUE(big->ISActive()) << "released after the carry";
    EXPECT_EQ(big->object().parent(), nullptr);
    EXPECT_NEAR(big->transform().position().z, fifth.z + 2.0f, 0.1f);
    EXPECT_NEAR(t.spawn->transform().position().z, 5.0f, 1e-4f) << "the spawn point is back";
}

TEST(Drawing, ARefusedDotCannotBeChosenLaterInTheDrawing) {
    Table t;
    // Row 0: B R B ...; row 1: B B B. The red dot at 1,0 is refused when entered from 0,0, and
    // again later when the line comes back to it from 1,1.
    t.Paint({"GGGGG", "BBBGG", "BRBGG"});
    t.Draw({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 0}});
    // 0,0 -> (1,0 refused) -> 0,1 -> 1,1 -> (1,0 refused again)
    EXPECT_EQ(t.CountType(Player::TYPE::Normal), 3);
    // Looked at right after the release, before the columns can settle, so a dot found here was
    // left in place and is not a refill.
    EXPECT_NE(t.DotAt(1, 0), nullptr);
}

TEST(Drawing, DiagonalStepsAreTaken) {
    Table t;
    // The orthogonal neighbours of each yellow dot on the path are red, so the chain can only grow
    // across corners. Columns 3 and 4 are not painted and keep the dots they started with.
    t.Paint({"YRY", "RYR", "YRY"});
    t.Draw({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(t.CountType(Player::TYPE::Normal), 3);
}

TEST(Drawing, TheFreeEndStaysWithinOneUnitOfTheLastDot) {
    Table t;
    t.Paint({"GGGGG", "GGGGG", "BBGGG"});
    const auto p = CellPoints(t.tw.world(), *t.board, {{0, 0}, {1, 0}});
    t.mouse.Down(p[0]);
    t.tw.Frame();
    t.mouse.DragTo(p[1]);
    pa::LineRenderer* line = nullptr;
    // The loop keeps the last child, the newest segment: its position 0 sits on the last chosen
    // dot and its position 1 is the free end.
    for (pa::SceneObject* s : t.lines->children())
        line = s->GetComponent<pa::LineRenderer>();
    ASSERT_NE(line, nullptr);
    const pa::Vec3 anchor = line->GetPosition(0);
    EXPECT_NEAR(anchor.y, 0.7f, 1e-4f);
    // Half a unit away: the end follows.
    t.mouse.DragTo(p[1] + (p[1] - p[0]) * 0.4f, 2);
    // The drag covered 0.4 of the 1.2 spacing, about 0.48 units, which lies between the two
    // bounds.
    EXPECT_LT(glm::distance(line->GetPosition(1), anchor), 1.0f);
    EXPECT_GT(glm::distance(line->GetPosition(1), anchor), 0.3f);
    // Far away: the end stays where it was, short of one unit.
    t.mouse.DragTo({5.0f, 5.0f}, 3);
    EXPECT_LT(glm::distance(line->GetPosition(1), anchor), 1.0f);
    t.mouse.Up();
}

TEST(Drawing, NothingIsDrawnBeforePlay) {
    // With false the table never clicks the play button, so the same drawing that would make three
    // fighters has to do nothing.
    Table t(false);
    t.Paint({"BBBBB", "BBBBB", "BBBBB"});
    t.Draw({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(t.Fighters().empty());
    EXPECT_EQ(t.lines->childCount(), 0);
}

TEST(Drawing, TheFirstCellIsNeverChosenTwice) {
    // The mouse rests on the first cell before the press, so the press sends that cell no Enter;
    // coming back to it must not select it again (its dot would be cleared twice).
    Table t;
    t.Paint({"GGGGG", "BBGGG", "BBGGG"});
    const auto p = CellPoints(t.tw.world(), *t.board, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    t.mouse.Move(p[0]);
    t.mouse.Down(p[0]);
    t.tw.Frame();
    t.mouse.DragTo(p[1]);
    t.mouse.DragTo(p[0]);
    // The pointer is back on the first cell, and the chain still holds only 0,0 and 1,0.
    EXPECT_EQ(t.board->selectedHolders().size(), 2u);
    // Cell 1,1 is a neighbour of 1,0, the last dot chosen, so the chain goes on although the
    // pointer comes from 0,0.
    t.mouse.DragTo(p[2]);
    t.mouse.DragTo(p[3]);
    EXPECT_EQ(t.board->selectedHolders().size(), 4u);
    t.mouse.Up();
    // Had the first cell been counted twice, the chain would have five entries and make one big
    // fighter instead of four normal ones.
    EXPECT_EQ(t.CountType(Player::TYPE::Normal), 4);
}

TEST(Drawing, HoveringAndStrayPressesUseUpNoReports) {
    Table t;
    t.Paint({"GGGGG", "GGGGG", "BBBGG"});
    const auto p = CellPoints(t.tw.world(), *t.board, {{0, 0}, {1, 0}, {2, 0}});
    // Hover over the whole chain, then press off the grid and drag across it: nothing is drawn.
    for (const pa::Vec2& q : p)
        t.mouse.Move(q);
    // The press is left of the grid but level with row 0, so the drag to p[2] crosses all three
    // blue cells with the button held.
    t.mouse.Down({5.0f, p[0].y});
    t.mouse.DragTo(p[2]);
    t.mouse.Up();
    EXPECT_TRUE(t.Fighters().empty());
    // A real drawing over the same cells still takes all three.
    t.mouse.Draw(p);
    EXPECT_EQ(t.CountType(Player::TYPE::Normal), 3);
}

TEST(Drawing, OverlappingLaunchesReleaseOnlyTheirOwnFighters) {
    Table t(true, {{"m_isPushActive", true}});
    // Rows 1 and 2 have one colour each across columns 0 to 2, so the second drawing along row 1
    // finds three alike whether or not those columns have dropped by then.
    t.Paint({"GGGGG", "RRRRR", "BBBYY"});
    t.Draw({{0, 0}, {1, 0}, {2, 0}});
    const auto first = t.Fighters();
    ASSERT_EQ(first.size(), 3u);
    for (Player* f : first)
        EXPECT_TRUE(f->IsPushActive) << "push mode is copied from the board";
    t.tw.RunFor(0.5f);
    t.Draw({{0, 1}, {1, 1}, {2, 1}});
    // The second drawing itself took 15 frames, so by the end of this wait the first launch is
    // past its carry of about a second, while the second is only 0.4 s into its own.
    t.tw.RunFor(0.4f);
    int active = 0;
    for (Player* f : t.Fighters())
        active += f->ISActive() ? 1 : 0;
    EXPECT_EQ(active, 3) << "the first launch is released alone";
    EXPECT_EQ(t.Fighters().size(), 6u);
    // Now 1.2 s after the second release, so both launches have been let go.
    t.tw.RunFor(0.8f);
    for (Player* f : t.Fighters())
        EXPECT_TRUE(f->ISActive());
    // The second carry started half-way through the first, 1 unit ahead; it returns there.
    EXPECT_GT(t.spawn->transform().position().z, 5.0f);
    EXPECT_LT(t.spawn->transform().position().z, 7.0f);
}

// The largest distance of a selected dot from its cell over frames of the held drawing.
float WorstOffset(Table& t, int frames) {
    // Each selected cell must still hold its dot, so this is called only while the button is down.
    // It steps the world itself, which lets a caller use it just to pass time, and returns 0 when
    // nothing is selected.
    float worst = 0.0f;
    for (int i = 0; i < frames; ++i) {
        t.tw.Frame();
        for (const pa::Ref<DotHolder>& h : t.board->selectedHolders())
            worst = std::max(worst, glm::length(h->GetDot()->transform().localPosition()));
    }
    return worst;
}

TEST(Drawing, HeldDotsStayInTheirCellsWhileTheyVibrate) {
    // The jolt of a newly chosen dot and the vibration of a long chain start in the same frame;
    // the vibration must swing about the cell, not about where the jolt had pushed the dot.
    constexpr float kVibration = 0.25f + 1e-4f;
    Table t;
    t.Paint({"RRRRR", "RRRRR", "RRRRR"});
    // Eight cells of the snake. Vibration begins with the fifth dot, so the last four rounds of
    // the loop each add a jolt to a chain that already vibrates or starts to.
    const auto p = CellPoints(t.tw.world(), *t.board, Cells(kSnake.begin(), kSnake.begin() + 8));
    t.mouse.Down(p[0]);
    t.tw.Frame();
    for (std::size_t i = 1; i < p.size(); ++i) {
        t.mouse.DragTo(p[i]);
        // The result is dropped on purpose, as the jolt may exceed the limit; the 40 frames
        // measured next have to stay within it.
        WorstOffset(t, 6); // the one-off jolt of the new dot
        EXPECT_LE(WorstOffset(t, 40), kVibration) << "after the dot " << i + 1;
    }
    ASSERT_TRUE(t.DotAt(0, 0)->isVibrating());
    t.mouse.Up();
}

TEST(Drawing, DotsStillFallingWhenChosenVibrateInTheirCells) {
    // Red is the only colour the board can draw, so the refills match as well and no falling dot
    // is refused for its colour.
    Table t(true, {{"m_dotPrefabs", json::array({DotTemplate(Dot::TYPE::Red)})}});
    t.Paint({"RRRRR", "RRRRR", "RRRRR"});
    t.Draw({{0, 0}, {1, 0}, {2, 0}});
    t.tw.RunFor(0.6f); // the columns settle: every dot of columns 0 to 2 is on its way down
    const auto p = CellPoints(t.tw.world(), *t.board, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}});
    // Guards the set-up: if the dots had already landed, the rest would pass without testing a
    // fall.
    ASSERT_GT(glm::length(t.DotAt(0, 0)->transform().localPosition()), 0.3f) << "not falling";
    t.mouse.Down(p[0]);
    t.tw.Frame();
    // Three frames per cell instead of six, so that the chain reaches its fifth dot while the
    // columns are still coming down.
    for (std::size_t i = 1; i < p.size(); ++i)
        t.mouse.DragTo(p[i], 3);
    ASSERT_TRUE(t.DotAt(0, 0)->isVibrating());
    WorstOffset(t, 6);
    EXPECT_LE(WorstOffset(t, 90), 0.25f + 1e-4f);
    t.mouse.Up();
}

TEST(Drawing, EveryColourHasItsSymbolOnTheDotAndOnTheFightersItMakes) {
    // Colour is never the only cue: each colour's dots carry a shape of their own, and the
    // fighters made from them wear the same shape on their crest.
    const char* const kSymbols[] = {"Circle", "Square", "Diamond", "Plus", "Bars"};
    // Collects all active symbols rather than the first, so that a dot showing two of them, or
    // none, fails the size check below.
    auto symbolOf = [&](const pa::SceneObject& o) {
        std::vector<std::string> shown;
        for (const char* name : kSymbols) {
            const pa::SceneObject* mark = o.FindChild(name);
            if (mark && mark->activeInHierarchy()) shown.push_back(name);
        }
        return shown;
    };
    std::set<std::string> seen;
    for (const char letter : std::string("BRPYG")) {
        Table t;
        const std::string row(kColumns, letter);
        t.Paint({row, row, row});
        // Read before the drawing, which clears this cell.
        const auto onDot = symbolOf(t.DotAt(0, 0)->object());
        ASSERT_EQ(onDot.size(), 1u) << letter;
        seen.insert(onDot[0]);
        t.Draw({{0, 0}, {1, 0}, {2, 0}});
        ASSERT_EQ(t.Fighters().size(), 3u);
        for (Player* f : t.Fighters()) {
            const pa::SceneObject* crest = f->object().FindChild("Crest");
            ASSERT_NE(crest, nullptr);
            // Compares the whole lists, so the crest has to show exactly the one symbol of the
            // dot.
            EXPECT_EQ(symbolOf(*crest), onDot) << letter;
        }
    }
    // The set drops duplicates, so two colours sharing a shape would leave fewer than five.
    EXPECT_EQ(seen.size(), 5u) << "five colours, five shapes";
}

} // namespace
