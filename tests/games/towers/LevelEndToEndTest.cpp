// Moves on the shipped levels, opened the way the program opens them and played through the
// mouse alone: where each tower answers the pointer, a won move with its labels, trace lines and
// reward, a lost move, a capture that leaves no way out, the step back of a release, and the bot
// through the first three levels.
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/visual/TextLabel.h"
#include "games/common/Progress.h"
#include "games/towers/GameController.h"
#include "games/towers/MoveGuide.h"
#include "games/towers/Tower.h"
#include "games/towers/UiController.h"
#include "games/towers/Unit.h"
#include "tests/games/towers/TowersKit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using towers_test::Level;
using towers_test::LinesAmong;
using State = GameController::DrawingState;

// The list also names lines that must not appear. Comparing the filtered log with the expected
// lines then catches a stray "Loose" as well as a missing "WIN".
const std::vector<std::string> kOutcomeLines = {"4|0|2", "3|0|3", "Loose", "WIN"};

// Every distinct text a label shows while the world runs until done.
std::vector<std::string> WatchLabel(Level& g, const Tower& t, const std::function<bool()>& done,
                                    float seconds) {
    std::vector<std::string> seen;
    // The result of RunUntil is dropped on purpose of the return value: after a timeout the caller
    // gets the texts seen so far, and its comparison fails on the shorter list.
    g.RunUntil(
        [&] {
            const std::string& s = t.TowerText()->text();
            // Only the last entry is compared, so a text that comes back after a change is kept:
            // 1, 0, 1 gives three entries. Recording comes before done(), so the text of the final
            // check is included.
            if (seen.empty() || seen.back() != s) seen.push_back(s);
            return done();
        },
        seconds);
    return seen;
}

TEST(TowerLevel, ThreePlusFourTakesTheTowerOfSixAndWinsTheLevel) {
    Level g("Level2", 2);
    Tower* a = g.tower("A");
    Tower* b = g.tower("B");
    Tower* o = g.tower("Plus");
    Tower* t = g.tower("T");
    ASSERT_TRUE(a && b && o && t);
    ASSERT_EQ(a->UnitsCount(), 3);
    ASSERT_EQ(b->UnitsCount(), 4);
    ASSERT_EQ(t->UnitsCount(), 6);

    // The pointer goes A, Plus, B, then back to Plus before T, because the line to the target
    // starts at the operator and not at the second attacker.
    g.PressOn("A");
    g.DragTo("Plus");
    EXPECT_EQ(g.controller()->currentOperatorTower(), o);
    g.DragTo("B");
    EXPECT_EQ(o->UnitsCount(), 7) << "the operator holds the sum";
    EXPECT_EQ(o->CurrentUnitCount(), 7) << "and expects every unit of both attackers";
    // The operator's count is 7 as soon as B is reached, but its label is given a little over a
    // second to show it.
    g.RunFor(1.1f);
    EXPECT_EQ(o->TowerText()->text(), "7");
    g.DragTo("Plus");
    g.DragTo("T");
    g.Release();
    EXPECT_EQ(g.controller()->targetTower(), t);
    EXPECT_EQ(g.controller()->lineCount(), 3) << "A-O, O-B and O-T stay drawn";

    const auto seen = WatchLabel(
        g, *t, [&] { return g.world().log().Contains("WIN"); }, 40.0f);
    // Seven units meet a tower of six: the first six count it down from 6 to 0, and the seventh is
    // left over, so the captured tower ends with 1 for team 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0", "1"}));
    EXPECT_EQ(t->Team(), 1);
    EXPECT_EQ(t->UnitsCount(), 1);
    EXPECT_EQ(LinesAmong(g.world(), kOutcomeLines), (std::vector<std::string>{"4|0|2", "WIN"}))
        << "C's 1 stays unused";
    EXPECT_EQ(g.controller()->drawState(), State::SelectFirstTower);
    EXPECT_EQ(g.controller()->lineCount(), 0) << "the board is cleared for the next move";
    EXPECT_EQ(a->Team(), 1);
    EXPECT_EQ(a->UnitsCount(), 0);
    EXPECT_EQ(a->PieceCount(), 1) << "an emptied generator keeps one base piece";

    // The log's WIN comes before the panel, so the panel gets its own wait.
    ASSERT_TRUE(g.RunUntil([&] { return Level::Shown(g.hud()->winPanel()); }, 3.0f));
    EXPECT_FALSE(Level::Shown(g.hud()->losePanel()));
    EXPECT_EQ(Progress(g.world()).Coins(), UiController::kWinCoins);
    EXPECT_EQ(Progress(g.world()).Level(), 3);

    g.Tap(g.hud()->nextButton());
    ASSERT_TRUE(g.RunUntil([&] { return g.scenes().activeName() == "Level3"; }, 2.0f));
    // The new scene runs for a moment before the balance is read, so a payment made while Level3
    // starts would show up here.
    g.RunFor(0.1f);
    EXPECT_EQ(Progress(g.world()).Coins(), UiController::kWinCoins) << "nothing is paid twice";
}

TEST(TowerLevel, AMinusMoveThatCannotCaptureEndsTheLevelLost) {
    // 2 - 7 leaves the operator nothing to send: every unit arrives and the target stays red.
    Level g("Level4", 4);
    // After the reload this pointer serves only for comparing addresses, to tell the new tower
    // from the old one. It must not be dereferenced then.
    Tower* t = g.tower("Red");
    // The order of the attackers counts for a subtraction: Right's 2 comes first and Left's 7
    // second, which gives -5.
    g.Move("Right", "Minus", "Left", "Red");
    EXPECT_EQ(g.tower("Minus")->UnitsCount(), -5);
    ASSERT_TRUE(g.RunUntil([&] { return Level::Shown(g.hud()->losePanel()); }, 30.0f))
        << g.world().log().lines().size();
    EXPECT_EQ(t->Team(), 2);
    EXPECT_EQ(t->UnitsCount(), 4);
    EXPECT_TRUE(g.world().FindAll<Unit>().empty());
    EXPECT_EQ(LinesAmong(g.world(), kOutcomeLines), (std::vector<std::string>{"Loose"}));
    EXPECT_FALSE(Level::Shown(g.hud()->winPanel()));
    EXPECT_EQ(Progress(g.world()).Coins(), UiController::kLoseCoins);
    EXPECT_EQ(Progress(g.world()).Level(), 4) << "a loss keeps the level";

    g.Tap(g.hud()->tryAgainButton());
    // During the reload there may be no tower of that name, so the lookup is tested for null
    // before it is compared with the old pointer.
    ASSERT_TRUE(g.RunUntil([&] { return g.tower("Red") && g.tower("Red") != t; }, 2.0f));
    EXPECT_EQ(g.scenes().activeName(), "Level4");
    EXPECT_EQ(g.tower("Left")->UnitsCount(), 7) << "the level starts again";
}

TEST(TowerLevel, ADivisionShortOfTheTargetIsLostOnceItsUnitsHaveArrived) {
    Level g("Level4", 4);
    g.Move("Left", "Divide", "Right", "Red");
    EXPECT_EQ(g.tower("Divide")->UnitsCount(), 3) << "7 / 2 truncates to 3";
    ASSERT_TRUE(g.RunUntil([&] { return Level::Shown(g.hud()->losePanel()); }, 30.0f));
    // The three units do arrive and count: 4 - 3 = 1. The tower stays with team 2 because its
    // count did not fall below what was sent.
    EXPECT_EQ(g.tower("Red")->UnitsCount(), 1);
    EXPECT_EQ(g.tower("Red")->Team(), 2);
}

TEST(TowerLevel, ACaptureThatLeavesNoWayOutEndsTheLevelLost) {
    // 3 + 2 takes RedLeft's 5 and leaves it empty; Right's 4 alone can make no move on RedRight.
    Level g("Level5", 5);
    // The sum of 5 exactly equals the target's 5, so the tower changes sides with nothing left
    // over and cannot serve as an attacker next.
    g.Move("Left", "Plus", "Middle", "RedLeft");
    ASSERT_TRUE(g.RunUntil([&] { return Level::Shown(g.hud()->losePanel()); }, 30.0f));
    EXPECT_EQ(g.tower("RedLeft")->Team(), 1) << "the move itself was won";
    EXPECT_EQ(g.tower("RedRight")->Team(), 2);
    EXPECT_EQ(g.tower("Right")->UnitsCount(), 4);
    EXPECT_EQ(LinesAmong(g.world(), {"5|1|3", "Loose", "WIN"}),
              (std::vector<std::string>{"5|1|3", "Loose"}));
    EXPECT_FALSE(Level::Shown(g.hud()->winPanel()));
    EXPECT_EQ(Progress(g.world()).Coins(), UiController::kLoseCoins);
    EXPECT_EQ(Progress(g.world()).Level(), 5);
    // The level is already lost, and these further seconds would expose a second payment or a
    // second "Loose" line.
    g.RunFor(5.0f);
    EXPECT_EQ(Progress(g.world()).Coins(), UiController::kLoseCoins) << "paid once";
    EXPECT_EQ(g.world().log().Count("Loose"), 1);
}

TEST(TowerLevel, ACaptureThatKeepsAWayOutLetsThePlayGoOn) {
    // 3 x 4 takes RedRight's 9 and leaves 3: with Middle's 2, 3 + 2 still takes RedLeft's 5.
    Level g("Level5", 5);
    // Twelve units meet nine, and the 12 - 9 = 3 left over stay in the captured tower. Those three
    // are what keeps the level winnable.
    g.Move("Left", "Times", "Right", "RedRight");
    ASSERT_TRUE(
        g.RunUntil([&] { return g.controller()->drawState() == State::SelectFirstTower; }, 30.0f));
    // The return to SelectFirstTower alone does not rule out a loss that is declared a little
    // later, so the test waits before checking that the level is still open.
    g.RunFor(3.0f);
    EXPECT_FALSE(g.controller()->levelEnded());
    EXPECT_FALSE(g.world().log().Contains("Loose"));
    // RedRight keeps its name after the capture but now belongs to team 1, so it can be the second
    // attacker. 2 + 3 = 5 matches RedLeft's 5.
    g.Move("Middle", "Plus", "RedRight", "RedLeft");
    EXPECT_TRUE(g.RunUntil([&] { return Level::Shown(g.hud()->winPanel()); }, 30.0f));
}

TEST(TowerLevel, AMoveDrawnOverTheNumberBadgesIsOneMove) {
    // A, over the operator's badge, to B, back over the badge, to red.
    Level g("Level1");
    g.PressOn("Left");
    // The offset counts from the badge's centre towards its top, so the pointer crosses the upper
    // part of the badge and not the tower's pieces.
    g.DragToPoint(g.BadgeScreenOf("Plus", 0.6f));
    g.DragTo("Right");
    g.DragToPoint(g.BadgeScreenOf("Plus", 0.6f));
    EXPECT_EQ(g.controller()->drawState(), State::SelectOtherTowers) << "still on the operator";
    g.DragToPoint(g.BadgeScreenOf("Red", 0.6f));
    g.Release();
    EXPECT_EQ(g.controller()->drawState(), State::SelectTarget);
    // Crossing the operator twice adds no attacker: only Left and Right are in the list.
    EXPECT_EQ(g.controller()->attackersTower().size(), 2u);
    EXPECT_EQ(g.controller()->targetTower(), g.tower("Red"));
    EXPECT_TRUE(g.RunUntil([&] { return Level::Shown(g.hud()->winPanel()); }, 30.0f));
    EXPECT_FALSE(g.world().log().Contains("Loose"));
}

TEST(TowerLevel, TheFirstLevelShowsTheWholeMoveWithAHandUntilOneIsMade) {
    Level g("Level1");
    const MoveGuide* guide = g.world().FindFirst<MoveGuide>();
    ASSERT_NE(guide, nullptr);
    const pa::SceneObject* hand = g.world().FindObject("Move Guide")->child(0);
    // Over one round the hand (drawn a little beside the point it shows) passes over Left, Plus,
    // Right, Plus again and Red, in this order.
    std::vector<std::string> visited;
    // The check runs as the game runs and samples the hand's place. It stops at five entries, so
    // the start of a second round is not recorded.
    g.RunUntil(
        [&] {
            for (const char* name : {"Left", "Plus", "Right", "Red"}) {
                const pa::Vec3 p = hand->transform().position();
                const pa::Vec3 t = g.tower(name)->transform().position();
                // Only x and z are compared, so the hand's height above the board does not matter.
                // Comparing with the last entry merges the many frames spent over one tower, yet
                // lets Plus appear twice.
                if (glm::distance(pa::Vec2(p.x, p.z), pa::Vec2(t.x, t.z)) < 1.5f &&
                    (visited.empty() || visited.back() != name))
                    visited.emplace_back(name);
            }
            return visited.size() >= 5;
        },
        10.0f);
    EXPECT_EQ(visited, (std::vector<std::string>{"Left", "Plus", "Right", "Plus", "Red"}));
    EXPECT_TRUE(Level::Shown(hand));

    // It steps aside while the finger is down and comes back when a try ends without a move.
    g.PressOn("Left");
    g.DragTo("Plus");
    EXPECT_FALSE(Level::Shown(hand));
    g.Release();
    g.RunFor(0.2f);
    EXPECT_TRUE(Level::Shown(hand));
    // A round time this short, 0.2 s after the release, means that the guide began again from the
    // start and did not resume where it was hidden.
    EXPECT_LT(guide->roundTime(), 0.3f) << "the round starts again";

    // A made move ends it for good.
    g.Move("Left", "Plus", "Right", "Red");
    // The hand came back within 0.2 s after the abandoned try, so a full second without it shows
    // that it stays away.
    g.RunFor(1.0f);
    EXPECT_TRUE(guide->finished());
    EXPECT_FALSE(Level::Shown(hand));
}

class EveryShippedTower : public ::testing::TestWithParam<int> {};

TEST_P(EveryShippedTower, AnswersWhereverItIsSeen) {
    const int level = GetParam();
    Level g("Level" + std::to_string(level), level);
    for (const Tower* t : g.world().FindAll<Tower>()) {
        const std::string& name = t->object().name();
        // Pieces are stacked as children in order, so the last one counted is the top piece.
        const pa::SceneObject* top = t->PieceParent()->child(t->PieceCount() - 1);
        const struct {
            const char* where;
            pa::Vec2 at;
        } spots[] = {{"the badge's top", g.BadgeScreenOf(name, 0.85f)},
                     {"the badge's centre", g.BadgeScreenOf(name, 0.0f)},
                     {"the badge's foot", g.BadgeScreenOf(name, -0.85f)},
                     {"the top piece", g.ScreenOfPoint(top->transform().position())},
                     {"the plinth", g.ScreenOfPoint(t->transform().position())}};
        for (const auto& spot : spots) {
            g.DragToPoint(spot.at);
            const pa::Collider* hovered = g.world().Service<pa::PointerEvents>().hovered();
            // The addresses are compared, so the tower itself must answer. If a neighbour's volume
            // lies in front at that spot, the message names the neighbour.
            EXPECT_TRUE(hovered && &hovered->object() == &t->object())
                << name << ", " << spot.where << ": "
                << (hovered ? hovered->object().name() : std::string("nothing"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TowerLevel, EveryShippedTower, ::testing::Range(1, 11));

// Off every tower of Level1, to the side of the operator.
const pa::Vec2 kAside{-160.0f, 0.0f};

// One row of the table: how far the move is drawn before the pointer leaves the towers, the state
// just before and after the release, and how many attackers and lines remain. The name becomes
// part of the generated test's name.
struct StepBack {
    const char* name;
    std::vector<const char*> dragThrough; // after pressing on Left, before moving aside
    State before;
    State after;
    std::size_t attackers;
    int lines;
};

class ReleasingALooseLine : public ::testing::TestWithParam<StepBack> {};

TEST_P(ReleasingALooseLine, RemovesItAndStepsBackOneState) {
    const StepBack& c = GetParam();
    Level g("Level1");
    g.PressOn("Left");
    for (const char* tower : c.dragThrough)
        g.DragTo(tower);
    // The pointer must end away from every tower: only then does a loose line hang on it for the
    // release to remove.
    g.DragBy(kAside);
    ASSERT_NE(g.controller()->currentLine(), nullptr) << "a loose line follows the pointer";
    ASSERT_EQ(g.controller()->drawState(), c.before);
    g.Release();
    EXPECT_EQ(g.controller()->currentLine(), nullptr);
    EXPECT_EQ(g.controller()->drawState(), c.after);
    EXPECT_EQ(g.controller()->attackersTower().size(), c.attackers);
    g.Frame(); // the removed line is gone at the end of the frame
    EXPECT_EQ(g.controller()->lineCount(), c.lines);

    // A second release changes nothing more.
    g.Release();
    // With no loose line left, another release must not step back again. Otherwise the second row
    // would fall from SelectOperator to SelectFirstTower and lose its attacker.
    EXPECT_EQ(g.controller()->drawState(), c.after);
    EXPECT_EQ(g.controller()->attackersTower().size(), c.attackers);
}

// In the first row the only line is loose, so its removal also drops Left and leaves 0 attackers
// and 0 lines. In the second, the line from Left to Plus is already fixed, so Left and that line
// stay and only the one from Plus goes.
INSTANTIATE_TEST_SUITE_P(
    TowerLevel, ReleasingALooseLine,
    ::testing::Values(
        StepBack{"FromTheFirstTower", {}, State::SelectOperator, State::SelectFirstTower, 0, 0},
        StepBack{
            "FromTheOperator", {"Plus"}, State::SelectOtherTowers, State::SelectOperator, 1, 1}),
    [](const ::testing::TestParamInfo<StepBack>& i) { return std::string(i.param.name); });

TEST(TowerLevel, AReleaseAfterAFixedLineKeepsTheStateAndTheMoveGoesOnFromTheOperator) {
    Level g("Level1");
    g.PressOn("Left");
    g.DragTo("Plus");
    // The finger lifts on the operator itself, without a drag aside, so there is no loose line to
    // take back. Left and its line stay, and pressing on Plus picks the move up again.
    g.Release();
    EXPECT_EQ(g.controller()->drawState(), State::SelectOperator);
    EXPECT_EQ(g.controller()->lineCount(), 1);
    g.PressOn("Plus");
    g.DragTo("Right");
    g.DragTo("Plus");
    g.DragTo("Red");
    g.Release();
    EXPECT_EQ(g.controller()->drawState(), State::SelectTarget);
    EXPECT_EQ(g.controller()->targetTower(), g.tower("Red"));
    EXPECT_TRUE(g.RunUntil([&] { return g.world().log().Contains("WIN"); }, 30.0f));
}

TEST(TowerLevel, AnEmptyGeneratorCannotJoinAMove) {
    Level g("Level1");
    // Each call takes one unit away, bringing Right from 2 to 0. The ASSERT below confirms the
    // start condition before the move is drawn.
    g.tower("Right")->AddUnit(false, -1);
    g.tower("Right")->AddUnit(false, -1);
    ASSERT_EQ(g.tower("Right")->UnitsCount(), 0);
    g.PressOn("Left");
    g.DragTo("Plus");
    // Moving aside first brings out the loose line from the operator, so the later check can tell
    // that Right did not fix it.
    g.DragBy(kAside);
    ASSERT_EQ(g.controller()->drawState(), State::SelectOtherTowers);
    g.DragTo("Right");
    EXPECT_EQ(g.controller()->attackersTower().size(), 1u);
    EXPECT_NE(g.controller()->currentLine(), nullptr) << "the line is still loose";
}

TEST(TowerLevel, AnEmptyGeneratorCannotStartAMove) {
    Level g("Level1");
    g.tower("Left")->AddUnit(false, -1);
    g.tower("Left")->AddUnit(false, -1);
    g.PressOn("Left");
    // As the press on Left was refused, no move is open and this drag has nothing to extend: the
    // state stays at its start and no line is drawn.
    g.DragTo("Plus");
    EXPECT_EQ(g.controller()->drawState(), State::SelectFirstTower);
    EXPECT_EQ(g.controller()->lineCount(), 0);
}

TEST(TowerLevel, TheBotWinsTheFirstThreeLevels) {
    Level g("Level1", 1, true);
    // Each win raises the stored level by one, so three wins take it from 1 to 4. The wait covers
    // all three scenes, and the log and the coins add up across them.
    ASSERT_TRUE(g.RunUntil([&] { return Progress(g.world()).Level() == 4; }, 150.0f))
        << "level " << Progress(g.world()).Level() << "\n";
    EXPECT_EQ(Progress(g.world()).Coins(), 3 * UiController::kWinCoins);
    EXPECT_EQ(g.world().log().Count("WIN"), 3);
    for (const auto& line : g.world().log().lines())
        EXPECT_NE(line.level, pa::Log::Level::Error) << line.text;
}

} // namespace
