// Whole matches on the shipped scenes, opened the way the program opens them and played through
// input alone: the bot wins against the easy computer, an idle player loses, and the result
// buttons open the right scenes with the progress saved.
#include "app/GameModules.h"
#include "app/Session.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "games/common/Progress.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/UI.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace dotbattle_test;
using Mathc3::Board;
using Mathc3::UI;
using Game = Match;

// A match built from a level alone plays itself: nothing here taps Play or draws a chain, and the
// test only waits for the result and then for the next scene.
TEST(DotBattleMatch, TheBotBeatsTheEasyComputerAndContinueOpensTheNextMatch) {
    Game g(1);
    ASSERT_EQ(g.scenes().activeBuildIndex(), 0);
    ASSERT_EQ(g.board(true)->difficulty().Name, "Easy");
    // The baseline for the count of 2 below, so the two lines are known to come from the end of
    // this match.
    ASSERT_EQ(g.world().log().Count("---"), 0);
    ASSERT_TRUE(g.RunUntil([&] { return g.Shown(g.hud()->winPanel()); }, 180.0f))
        << "player " << g.board(false)->health() << ", computer " << g.board(true)->health();
    EXPECT_FALSE(g.Shown(g.hud()->losePanel()));
    EXPECT_EQ(g.board(true)->health(), 0);
    EXPECT_GT(g.board(false)->health(), 0);
    // Read from the store itself, so the reward is proved to be saved and not merely shown.
    EXPECT_EQ(g.prefs().GetInt(Progress::kCoinsKey, Progress::kCoinsDefault), 100);
    EXPECT_EQ(Progress(g.world()).Level(), 2);
    EXPECT_EQ(g.world().log().Count("---"), 2) << "each board ends the match once";
    EXPECT_TRUE(g.Shown(&g.hud()->levelText()->object()));

    // The bot presses Continue: level 2 plays the normal match again, from the start.
    const pa::Ref<Board> old(g.board(false));
    // The reference to the old board turns false once that board is destroyed. The build index is
    // 0 before and after, so only this tells a new match from the old one still standing.
    ASSERT_TRUE(g.RunUntil([&] { return !old && g.board(false); }, 5.0f));
    EXPECT_EQ(g.scenes().activeBuildIndex(), 0);
    EXPECT_EQ(g.board(false)->health(), 15);
    EXPECT_TRUE(g.board(false)->isGameEnd()) << "a fresh match waits for Play";
}

// The win raises the level from 4 to 5 before Continue is pressed, and level 5 opens build index
// 1, so this time the scene itself changes.
TEST(DotBattleMatch, WinningLevelFourLeadsToTheBossMatch) {
    Game g(4);
    ASSERT_EQ(g.board(true)->difficulty().Name, "Easy 2");
    ASSERT_TRUE(g.RunUntil([&] { return g.Shown(g.hud()->winPanel()); }, 180.0f));
    EXPECT_EQ(Progress(g.world()).Level(), 5);
    EXPECT_EQ(g.prefs().GetInt(Progress::kCoinsKey, Progress::kCoinsDefault), 100);
    const pa::Ref<Board> old(g.board(false));
    ASSERT_TRUE(g.RunUntil([&] { return !old && g.board(false); }, 5.0f));
    EXPECT_EQ(g.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(g.scenes().activeName(), "BossMatch");
    EXPECT_EQ(g.board(true)->difficulty().Name, "Medium");
}

// The fourth argument turns the bot off. The test has to tap Play itself, and after that no chain
// is drawn, so only the computer's fighters do damage.
TEST(DotBattleMatch, AnIdlePlayerLosesAndTryAgainReloadsTheMatch) {
    Game g(3, "dotbattle", "", false);
    UI* hud = g.hud();
    g.Tap(hud->playButton());
    ASSERT_FALSE(g.Shown(&hud->playButton()->object())) << "Play hides itself";
    ASSERT_FALSE(g.board(false)->isGameEnd());
    ASSERT_TRUE(g.RunUntil([&] { return g.Shown(hud->losePanel()); }, 240.0f))
        << "player " << g.board(false)->health();
    EXPECT_FALSE(g.Shown(hud->winPanel()));
    EXPECT_EQ(g.board(false)->health(), 0);
    // A loss pays 20 where a win pays 100.
    EXPECT_EQ(g.prefs().GetInt(Progress::kCoinsKey, Progress::kCoinsDefault), 20);
    EXPECT_EQ(Progress(g.world()).Level(), 3) << "a loss keeps the level";

    // Taken before the tap, while the lost match's board still exists, so that its destruction
    // marks the reload.
    const pa::Ref<Board> old(g.board(false));
    g.Tap(hud->tryAgainButton());
    ASSERT_TRUE(g.RunUntil([&] { return !old && g.board(false); }, 2.0f));
    EXPECT_EQ(g.scenes().activeBuildIndex(), 0);
    EXPECT_EQ(g.board(false)->health(), 15);
    EXPECT_EQ(g.prefs().GetInt(Progress::kCoinsKey, Progress::kCoinsDefault), 20) << "nothing is paid twice";
}

// One row is one match. The scene is named outright, so the level does not choose it; the level
// sets the progress the match starts from.
struct ShippedMatch {
    const char* build;
    const char* scene;
    int level;
};

class EveryShippedMatch : public ::testing::TestWithParam<ShippedMatch> {};

TEST_P(EveryShippedMatch, IsWonByTheBot) {
    const ShippedMatch& c = GetParam();
    Game g(c.level, c.build, c.scene);
    EXPECT_TRUE(g.RunUntil([&] { return g.Shown(g.hud()->winPanel()); }, 240.0f))
        << c.build << "/" << c.scene << ": player " << g.board(false)->health() << ", computer "
        << g.board(true)->health();
    // Holds for the boss and push scenes too: a win at level 10 saves 11.
    EXPECT_EQ(Progress(g.world()).Level(), c.level + 1);
    // Checked after the match is over, so an error logged at any moment of it fails the test even
    // though the bot won.
    for (const auto& line : g.world().log().lines())
        EXPECT_NE(line.level, pa::Log::Level::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(DotBattleMatch, EveryShippedMatch,
                         ::testing::Values(ShippedMatch{"dotbattle", "BossMatch", 5},
                                           ShippedMatch{"dotbattle-push", "Push", 1},
                                           ShippedMatch{"dotbattle-push", "PushFifth", 10}),
                         [](const ::testing::TestParamInfo<ShippedMatch>& i) {
                             // The scene name becomes part of the test's name, so it must be
                             // unique among the rows and made only of characters GoogleTest
                             // accepts there.
                             return std::string(i.param.scene);
                         });

} // namespace
