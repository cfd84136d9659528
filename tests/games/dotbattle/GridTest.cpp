// The dot grid: neighbour links found by ray casts, identifiers, the greedy chain walk, filling,
// removal and the settling of columns.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "tests/games/dotbattle/DotBattleKit.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace dotbattle_test;
using Mathc3::Board;
using Mathc3::Dot;
using Mathc3::DotHolder;

// Gives each test a single board whose cells are addressed by column and row, with column 0 at the
// left and row 0 at the bottom. Building it runs one frame, after which the neighbours are linked
// and the cells hold random dots, but no chain is known yet. Tests then either paint fixed colours
// and compute the chains at once, or let time run to watch the board's own delayed steps. Chains
// are stored in the cells, so a change to a cell shows up in a path only after FindThePath has run
// again.
struct Grid {
    pa::test::TestWorld tw = MakeWorld();
    Board* board = nullptr;

    Grid(int columns, int rows, const nlohmann::json& fields = nlohmann::json::object()) {
        auto roots =
            Spawn(tw.world(),
                  nlohmann::json::array({BoardJson("Board", columns, rows, {0, 0, 0}, fields)}));
        board = roots[0]->GetComponent<Board>();
        tw.Frame(); // Start: links, fill
    }
    DotHolder* at(int c, int r) const { return board->Cell(c, r); }
    // Paints, then recomputes every chain at once.
    void Paint(const std::vector<std::string>& rows) {
        // The qualified name is needed, since the member of the same name hides the free function.
        // The paths are computed only after the whole grid has been painted, because a cell's path
        // depends on the colours around it.
        dotbattle_test::Paint(tw.world(), *board, rows);
        for (int c = 0; c < board->columns(); ++c)
            for (int r = 0; r < board->rows(); ++r)
                at(c, r)->FindThePath();
    }
    std::string Chain(int c, int r) { return Describe(*board, at(c, r)->Path()); }
};

TEST(DotGrid, EveryCellLinksItsEightNeighboursAndNoOther) {
    Grid g(3, 3);
    // In a 3 by 3 grid the centre is the one cell with all eight neighbours, and up means the next
    // higher row. The corner after it shows that directions leading off the grid stay empty.
    DotHolder* centre = g.at(1, 1);
    EXPECT_EQ(centre->m_upDot.get(), g.at(1, 2));
    EXPECT_EQ(centre->m_downDot.get(), g.at(1, 0));
    EXPECT_EQ(centre->m_rightDot.get(), g.at(2, 1));
    EXPECT_EQ(centre->m_leftDot.get(), g.at(0, 1));
    EXPECT_EQ(centre->m_upRightDot.get(), g.at(2, 2));
    EXPECT_EQ(centre->m_upLeftDot.get(), g.at(0, 2));
    EXPECT_EQ(centre->m_downRightDot.get(), g.at(2, 0));
    EXPECT_EQ(centre->m_downleftDot.get(), g.at(0, 0));

    DotHolder* corner = g.at(0, 0);
    EXPECT_EQ(corner->m_upDot.get(), g.at(0, 1));
    EXPECT_EQ(corner->m_rightDot.get(), g.at(1, 0));
    EXPECT_EQ(corner->m_upRightDot.get(), g.at(1, 1));
    EXPECT_FALSE(corner->m_downDot || corner->m_leftDot || corner->m_upLeftDot ||
                 corner->m_downRightDot || corner->m_downleftDot);

    EXPECT_TRUE(corner->IsNear(*centre)) << "diagonal cells are adjacent";
    EXPECT_TRUE(centre->IsNear(*corner));
    EXPECT_FALSE(corner->IsNear(*corner)) << "a cell is not near itself";
    EXPECT_FALSE(corner->IsNear(*g.at(2, 2))) << "two cells apart";
    EXPECT_FALSE(corner->IsNear(*g.at(2, 1))) << "a knight's move away";
}

TEST(DotGrid, IdentifiersAreUniqueAndObjectsNamedByIndex) {
    // Many grids of many cells: a collision of drawn numbers would show up here.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        pa::test::TestWorld tw = MakeWorld(seed);
        auto roots =
            Spawn(tw.world(), nlohmann::json::array({BoardJson("Board", 8, 8, {0, 0, 0})}));
        // The set starts anew for each board, so identifiers have to be unique within a board and
        // not between boards.
        std::set<std::string> ids;
        for (int i = 0; i < roots[0]->childCount(); ++i) {
            const auto* cell = roots[0]->child(i)->GetComponent<DotHolder>();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // test for the prefix. The number after it is drawn at random, unlike the object's
            // name, which uses the child's index.
            ASSERT_EQ(cell->ID.rfind("H_", 0), 0u) << cell->ID;
            const int number = std::stoi(cell->ID.substr(2));
            EXPECT_GE(number, 1);
            EXPECT_LE(number, DotHolder::kMaxIdNumber);
            ids.insert(cell->ID);
            EXPECT_EQ(roots[0]->child(i)->name(), "H_" + std::to_string(i));
        }
        // A set keeps one copy of equal entries, so 64 entries from 64 cells mean that no
        // identifier was drawn twice.
        EXPECT_EQ(ids.size(), 64u) << "seed " << seed;
    }
}

TEST(DotGrid, GenerateDotsFillsEveryCellAndChainsFollowASecondLater) {
    Grid g(4, 3);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            Dot* dot = g.at(c, r)->GetDot();
            ASSERT_NE(dot, nullptr);
            EXPECT_EQ(dot->object().parent(), &g.at(c, r)->object());
            EXPECT_TRUE(g.at(c, r)->Path().empty());
        }
    }
    // The two runs add up to 1.1 seconds and enclose the moment at which the chains appear: none
    // at 0.9, all of them at 1.1.
    g.tw.RunFor(0.9f);
    EXPECT_TRUE(g.at(0, 0)->Path().empty()) << "chains wait a second after the fill";
    g.tw.RunFor(0.2f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_GE(g.at(c, r)->Path().size(), 1u);
}

// Grids are written top row first; the walk tries up, down, right, left, up-right, up-left,
// down-right, down-left and never backtracks.
struct WalkCase {
    // The rows are written as seen, with the top row first, while the start cell counts rows from
    // the bottom: in a grid of three rows, row 0 is the last string. The expected chain lists
    // column,row pairs in walking order and begins with the start cell.
    const char* what;
    std::vector<std::string> rows;
    int column, row;
    const char* chain;
};

class ChainWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ChainWalk, FollowsTheFixedOrderGreedily) {
    const WalkCase& c = GetParam();
    // The grid takes its size from the drawing, so the strings of one case must all be equally
    // long.
    Grid g(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()));
    g.Paint(c.rows);
    EXPECT_EQ(g.Chain(c.column, c.row), c.chain) << c.what;
}

// In the last case the walk leaves 0,2 by down-right to 1,1 and goes on by up-right to 2,2, where
// every matching neighbour has been visited, so it ends. The cases are named by index because test
// names may not contain the spaces of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    DotGrid, ChainWalk,
    ::testing::Values(
        WalkCase{"a lone dot is a chain of one", {"RBR", "GRG", "RBR"}, 1, 0, "1,0"},
        WalkCase{"up comes before right", {"BRR", "BRR", "BBR"}, 0, 0, "0,0 0,1 0,2"},
        // T: the stem 1,0-1,1 meets the bar 0,2 1,2 2,2; from the stem the walk goes up to the
        // bar, then takes right (before left) and never comes back for 0,2.
        WalkCase{"a T takes the first branch only", {"BBB", "RBR", "RBR"}, 1, 0, "1,0 1,1 1,2 2,2"},
        WalkCase{"diagonal steps chain", {"RRB", "RBR", "BRR"}, 0, 0, "0,0 1,1 2,2"},
        WalkCase{"up-right comes before up-left", {"BRB", "RBR"}, 1, 0, "1,0 2,1"},
        WalkCase{"down-left is tried last", {"RRR", "RBR", "BRR"}, 1, 1, "1,1 0,0"},
        WalkCase{
            "the walk stops where it cannot go on", {"BRB", "RBR", "RRR"}, 0, 2, "0,2 1,1 2,2"}),
    [](const ::testing::TestParamInfo<WalkCase>& i) { return std::to_string(i.index); });

TEST(DotGrid, EmptyAndInactiveCellsHaveChainsOfThemselves) {
    Grid g(3, 1);
    g.Paint({"BBB"});
    // The two outer cells are not neighbours, so switching off the middle one leaves the left cell
    // with nobody to chain to, although all three dots share a colour.
    g.at(1, 0)->SetIsActive(false);
    g.at(0, 0)->FindThePath();
    g.at(1, 0)->FindThePath();
    EXPECT_EQ(g.Chain(0, 0), "0,0") << "an inactive neighbour never joins a chain";
    EXPECT_EQ(g.Chain(1, 0), "1,0");
    // Switched on again before painting, because an inactive cell destroys a dot handed to it. The
    // dot in the next drawing stands for a cell left empty.
    g.at(1, 0)->SetIsActive(true);
    g.Paint({"B.B"});
    g.at(1, 0)->FindThePath();
    EXPECT_EQ(g.Chain(1, 0), "1,0");
    EXPECT_EQ(g.at(0, 0)->FindSameColorAround({}), nullptr);
}

TEST(DotGrid, FindSameColorAroundSkipsExcludedCells) {
    Grid g(2, 2);
    // The start cell has two matches, 0,1 above it and 1,1 to the upper right. Excluding them one
    // after the other shows the fixed order, and then that null is returned when none is left.
    g.Paint({"BB", "BR"});
    DotHolder* origin = g.at(0, 0);
    EXPECT_EQ(origin->FindSameColorAround({}), g.at(0, 1));
    EXPECT_EQ(origin->FindSameColorAround({g.at(0, 1)}), g.at(1, 1));
    EXPECT_EQ(origin->FindSameColorAround({g.at(0, 1), g.at(1, 1)}), nullptr);
}

TEST(DotGrid, AnInactiveCellDestroysADotHandedToIt) {
    Grid g(1, 2);
    Dot* held = g.at(0, 0)->GetDot();
    Dot* other = g.at(0, 1)->GetDot();
    g.at(0, 0)->SetIsActive(false);
    // The handed-over dot is destroyed only in the next frame, so a reference is taken first to
    // see it go. Until then the cell must still report the dot it held before.
    const pa::Ref<Dot> ref(other);
    g.at(0, 0)->SetDot(other);
    EXPECT_EQ(g.at(0, 0)->GetDot(), held) << "the held dot is left as it was";
    g.tw.Frame();
    EXPECT_FALSE(ref);
}

TEST(DotGrid, RemoveDotShakesThenEmptiesTheCell) {
    Grid g(1, 1);
    const pa::Ref<Dot> dot(g.at(0, 0)->GetDot());
    g.at(0, 0)->RemoveDot();
    g.tw.RunFor(0.05f);
    EXPECT_TRUE(dot) << "still shaking";
    // This brings the time to 0.12 seconds, just past the end of the shake at 0.1.
    g.tw.RunFor(0.07f);
    EXPECT_FALSE(dot) << "destroyed when the shake ends";
    // The cell reads as empty as soon as its dot is destroyed, so callers never receive a dot that
    // is gone.
    EXPECT_EQ(g.at(0, 0)->GetDot(), nullptr);
}

TEST(DotGrid, ADotThatSettlesIntoACellWhileItsDotShakesIsKept) {
    // The cleared dot is destroyed at 0.1 s and the reference cleared at 0.2 s; a dot that arrived
    // in between must not be forgotten, or it would sit in the grid without a cell.
    Grid g(1, 2);
    g.at(0, 0)->RemoveDot();
    // 0.15 seconds lies between the destruction of the old dot and the clearing of the reference,
    // the only span in which a newcomer could be lost.
    g.tw.RunFor(0.15f);
    Dot* falling = g.at(0, 1)->GetDot();
    g.at(0, 0)->SetDot(falling);
    // The upper cell gives the dot up, so that two cells never hold the same one.
    g.at(0, 1)->SetDot(nullptr);
    g.tw.RunFor(0.2f);
    EXPECT_EQ(g.at(0, 0)->GetDot(), falling);
}

TEST(DotGrid, SortColumnLetsSurvivorsFallAndRefillsFromBeyondTheTop) {
    Grid g(2, 5);
    std::vector<pa::Ref<Dot>> before;
    for (int r = 0; r < 5; ++r)
        before.emplace_back(g.at(0, r)->GetDot());
    // Clear rows 1 and 2 of column 0, and every dot of column 1.
    for (int r : {1, 2})
        g.at(0, r)->RemoveDot();
    for (int r = 0; r < 5; ++r)
        g.at(1, r)->RemoveDot();
    // Sorting must wait until the shakes are over and the references cleared; a cell still holding
    // its old dot would not count as empty.
    g.tw.RunFor(0.3f);

    // The cells take their new dots at once, while the dots themselves travel over the following
    // second. That is why ownership is checked here and positions only after the longer run below.
    // In column 0 the dots of rows 0, 3 and 4 survive and become rows 0, 1 and 2, leaving rows 3
    // and 4 to be refilled.
    g.board->SortColumn();
    EXPECT_EQ(g.at(0, 0)->GetDot(), before[0].get());
    EXPECT_EQ(g.at(0, 1)->GetDot(), before[3].get()) << "row 3 falls by two rows";
    EXPECT_EQ(g.at(0, 2)->GetDot(), before[4].get());
    for (int r = 3; r < 5; ++r) {
        Dot* fresh = g.at(0, r)->GetDot();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, before[3].get());
        EXPECT_NE(fresh, before[4].get());
        const pa::Vec3 start = g.at(0, r)->transform().position() + pa::Vec3(0, 0, 2);
        EXPECT_LT(glm::distance(fresh->transform().position(), start), 1e-4f)
            << "new dots start 2 units beyond their own cell";
    }
    int refilled = 0;
    for (int r = 0; r < 5; ++r)
        refilled += g.at(1, r)->GetDot() ? 1 : 0;
    EXPECT_EQ(refilled, 5) << "an emptied column receives a whole column of dots";

    g.tw.RunFor(1.05f);
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 5; ++r) {
            const Dot* d = g.at(c, r)->GetDot();
            EXPECT_LT(glm::distance(d->transform().position(), g.at(c, r)->transform().position()),
                      1e-3f)
                << c << "," << r;
            EXPECT_EQ(d->object().parent(), &g.at(c, r)->object());
        }
    }
    EXPECT_GE(g.at(0, 0)->Path().size(), 1u) << "chains recomputed after the settling";
    int dots = 0;
    // Ten is two columns of five. A dot that lost its cell would still be found in the world and
    // raise the count, even if every cell looked right.
    for (Dot* d : g.tw->FindAll<Dot>())
        dots += d ? 1 : 0;
    EXPECT_EQ(dots, 10) << "no dot is left over or lost";
}

// Five columns, three rows and no two neighbours of one colour: nothing can be drawn or taken.
const std::vector<std::string> kNoChain = {"BRPYG", "YGBRP", "BRPYG"};

// A path includes its own cell, so a result of 1 means no two neighbours match, and a chain that
// can be taken needs 3.
int LongestChain(const Grid& g) {
    std::size_t longest = 0;
    for (int c = 0; c < g.board->columns(); ++c)
        for (int r = 0; r < g.board->rows(); ++r)
            longest = std::max(longest, g.at(c, r)->Path().size());
    return static_cast<int>(longest);
}

// Returned column by column, so two results can be compared place by place. The references turn
// empty when their dots are destroyed, which lets an earlier result show which dots were replaced.
std::vector<pa::Ref<Dot>> Dots(const Grid& g) {
    std::vector<pa::Ref<Dot>> dots;
    for (int c = 0; c < g.board->columns(); ++c)
        for (int r = 0; r < g.board->rows(); ++r)
            dots.emplace_back(g.at(c, r)->GetDot());
    return dots;
}

TEST(DotGrid, AGridWithoutAChainIsReshuffledUntilItHasOne) {
    Grid g(5, 3);
    // The free function is used rather than the grid's own Paint, which would compute the chains
    // at once. Here the board has to find out by itself, a second after the fill, that none
    // exists.
    dotbattle_test::Paint(g.tw.world(), *g.board, kNoChain); // before the chains of the fill
    const auto painted = Dots(g);
    // At 1.4 seconds the chains have been computed but the pause before the reshuffle is still
    // running; the 0.2 seconds further down go past its end.
    g.tw.RunFor(1.4f);
    ASSERT_FALSE(g.board->HasChain());
    EXPECT_LT(LongestChain(g), 3);
    EXPECT_EQ(Dots(g), painted) << "a moment passes before the grid is reshuffled";

    g.tw.RunFor(0.2f);
    EXPECT_TRUE(g.board->HasChain());
    EXPECT_GE(LongestChain(g), 3) << "the computer sees the new chains at once";
    int replaced = 0;
    // An empty reference means that the painted dot was destroyed. All 15 places of the 5 by 3
    // grid must have received a new dot, not merely those needed for a chain.
    for (std::size_t i = 0; i < painted.size(); ++i)
        replaced += painted[i] ? 0 : 1;
    EXPECT_EQ(replaced, 15) << "every dot takes a new colour";
    const Dot* dot = g.at(2, 1)->GetDot();
    ASSERT_NE(dot, nullptr);
    EXPECT_GT(std::abs(dot->transform().localScale().x - 1.0f), 0.01f) << "the new dots grow in";
    // The new dots need this time to reach full size; the small extra keeps the check clear of the
    // last animation frame. After it they must also sit exactly on their cells.
    g.tw.RunFor(Board::kReshuffleSeconds + 0.05f);
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 3; ++r) {
            const Dot* d = g.at(c, r)->GetDot();
            ASSERT_NE(d, nullptr);
            EXPECT_NEAR(d->transform().localScale().x, 1.0f, 1e-4f);
            EXPECT_NEAR(glm::length(d->transform().localPosition()), 0.0f, 1e-4f);
        }
    }
    const auto shuffled = Dots(g);
    // Time enough for another check and reshuffle, so the dots would change here if having a chain
    // did not stop the process.
    g.tw.RunFor(3.0f);
    EXPECT_EQ(Dots(g), shuffled) << "a grid with a chain keeps its dots";
}

TEST(DotGrid, AGridThatCannotHoldAChainIsLeftAlone) {
    // Two cells can never hold a chain of three, so no reshuffle could help. The three seconds run
    // well past the moment at which the grid above was reshuffled.
    Grid g(1, 2);
    const auto dots = Dots(g);
    g.tw.RunFor(3.0f);
    EXPECT_EQ(Dots(g), dots);
}

TEST(DotGrid, VibrationRunsOnceAndStopsWithTheDot) {
    Grid g(1, 1);
    Dot* dot = g.at(0, 0)->GetDot();
    dot->Vibrate(true);
    // The sequence is copied before the second call replaces it in the dot. The copy still refers
    // to the same running sequence, so it can tell whether that one was stopped.
    pa::Sequence first = dot->vibrateSeq;
    dot->Vibrate(true);
    EXPECT_FALSE(first.IsActive()) << "the first vibration was replaced";
    EXPECT_TRUE(dot->isVibrating());
    dot->Vibrate(false);
    EXPECT_FALSE(dot->isVibrating());
    dot->Vibrate(false); // nothing to stop
    dot->Vibrate(true);
    // Copied before the dot is destroyed, since its own field goes with it. A sequence left
    // running would go on moving an object that no longer exists.
    pa::Sequence last = dot->vibrateSeq;
    g.tw->Destroy(dot->object());
    g.tw.Frame();
    EXPECT_FALSE(last.IsActive());
}

TEST(DotGrid, ABrokenGridIsReportedWithItsFileAndBoard) {
    const pa::test::TestFolder folder;
    const auto& root = folder.Path();
    std::filesystem::create_directories(root / "scenes");
    nlohmann::json cell = {
        {"name", "Cell"}, {"layer", 7}, {"components", {{{"type", "Mathc3.DotHolder"}}}}};
    // The board is wrong in two ways: it asks for 2 by 2 places but has three cells, and it names
    // no dot templates. Both must appear in a single error, so that a scene can be corrected in
    // one go.
    nlohmann::json board = {
        {"name", "Player Board"},
        {"components", {{{"type", "Mathc3.Board"}, {"fields", {{"m_row", 2}, {"m_column", 2}}}}}},
        {"children", {cell, cell, cell}}};
    // The stream is a temporary and closes at the end of this statement, so the file is completely
    // written before it is loaded.
    std::ofstream(root / "scenes" / "Broken.json") << nlohmann::json{{"objects", {board}}}.dump();

    pa::test::TestWorld tw = MakeWorld();
    tw->Service<pa::AssetDatabase>().SetRoot(root);
    pa::Scene& scene = tw->CreateScene("Broken");
    scene.SetPath("scenes/Broken.json");
    try {
        tw->Service<pa::AssetDatabase>().LoadSceneFile("scenes/Broken.json", scene);
        // Reached only if loading did not throw; without it the test would pass when the broken
        // board is accepted.
        ADD_FAILURE() << "a board without its cells and dot templates loaded";
    } catch (const pa::LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("scenes/Broken.json: object \"Player Board\", Mathc3.Board.m_column: "
                            "the board needs one cell (child) for each place"),
                  std::string::npos)
            << what;
        EXPECT_NE(what.find("scenes/Broken.json: object \"Player Board\", "
                            "Mathc3.Board.m_dotPrefabs: is required but the list is empty"),
                  std::string::npos)
            << what;
    }
    // A failed load must not leave the scene half filled, so the objects that had no fault of
    // their own are gone as well.
    EXPECT_TRUE(scene.roots().empty()) << "nothing of the refused file stays";
}

TEST(DotGrid, GenerateDotssLaysOutTheCellsColumnByColumn) {
    pa::test::TestWorld tw = MakeWorld();
    // The board starts without cells and receives its size through the fields, so every child
    // counted below was made by GenerateDotss from the cell template.
    nlohmann::json desc = BoardJson("Board", 0, 0, {0, 0, 0},
                                    {{"m_row", 2},
                                     {"m_column", 3},
                                     {"m_rowOffset", 1.3},
                                     {"m_columnOffset", 1.1},
                                     {"m_dotPrefab", "templates/dotbattle/Cell.json"}});
    Board* board = Spawn(tw.world(), nlohmann::json::array({desc}))[0]->GetComponent<Board>();
    board->GenerateDotss();
    ASSERT_EQ(board->object().childCount(), 6);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            const pa::Vec3 at = board->Cell(i, j)->transform().position();
            // The column sets x and the row sets z: cell 2,1 lies at x 2.2 and z 1.3. The offsets
            // differ on purpose, because equal ones would hide a mix-up of the two axes.
            EXPECT_NEAR(at.x, 1.1f * i, 1e-5f);
            EXPECT_NEAR(at.z, 1.3f * j, 1e-5f);
        }
    }
}

} // namespace
