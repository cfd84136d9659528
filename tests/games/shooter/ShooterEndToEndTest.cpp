// Whole games on the shipped level scenes, opened as the program opens them and played through
// input alone: the bot wins every level scene, an idle player loses, and a loss is paid once.
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/PreferenceStore.h"
#include "games/common/Progress.h"
#include "tests/games/shooter/ShooterKit.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace shooter_test;
using Kind = pa::AnalyticsEvent::Kind;

// Each comparison adds 0 or 1, so the sum is the number of finished games. A result of 1 after
// extra frames shows that the end was reported a single time.
int Finished(pa::Analytics& analytics) {
    int n = 0;
    for (const auto& e : analytics.Events())
        n += e.kind == Kind::GameFinished;
    return n;
}

TEST(ShooterGame, TheBotWinsLevelOneIsPaidAtOnceAndShownOneSecondLater) {
    Lane g(1);
    // A balance other than zero shows that the reward is added and does not replace what was
    // there: 250 + 100 = 350.
    Progress(g.world()).SetCoins(250);
    ASSERT_EQ(g.analytics().Events().size(), 1u);
    EXPECT_EQ(g.analytics().Events()[0].kind, Kind::GameStarted);
    EXPECT_FALSE(g.analytics().Events()[0].level.has_value());

    // The lambda calls gm() again on each check and keeps no pointer, so it stays correct if a
    // scene change replaces the object.
    ASSERT_TRUE(g.RunUntil([&] { return g.gm()->isGameOver(); }, 120.0f));
    Gustorb::GM* gm = g.gm();
    // The list keeps the entries of dead enemies, so a win shows as a dead count equal to the
    // list's size, not as an empty list.
    EXPECT_EQ(gm->deadEnemiesCount, static_cast<int>(gm->enemies().size()));
    EXPECT_FALSE(gm->player()->isActive());
    // This has to be an ASSERT: the lines below index Events()[1], which would be out of range if
    // the game had not been reported.
    ASSERT_EQ(g.analytics().Events().size(), 2u);
    EXPECT_EQ(g.analytics().Events()[1].kind, Kind::GameFinished);
    EXPECT_TRUE(g.analytics().Events()[1].success);
    EXPECT_FLOAT_EQ(g.analytics().Events()[1].score, 100.0f);
    EXPECT_EQ(Progress(g.world()).Coins(), 350) << "the win is paid when it is decided";
    EXPECT_EQ(Progress(g.world()).Level(), 2);
    EXPECT_EQ(g.hud()->coinText()->text(), "350") << "the coin label shows the balance after it";
    EXPECT_FALSE(Lane::Shown(g.hud()->winPanel()));

    // Reward and panel are separate steps. The panel was still hidden in the frame that paid, and
    // these 61 frames carry the run past the second named in the test's title.
    g.Frames(61);
    EXPECT_TRUE(Lane::Shown(g.hud()->winPanel()));
    EXPECT_FALSE(Lane::Shown(g.hud()->losePanel()));
    EXPECT_EQ(Progress(g.world()).Coins(), 350) << "paid once";
    EXPECT_EQ(Progress(g.world()).Level(), 2);
    EXPECT_EQ(g.hud()->levelText()->text(), "1") << "the level label shows the level played";
    EXPECT_EQ(Finished(g.analytics()), 1);
}

TEST(ShooterGame, TheBotWinsEveryShippedLevelScene) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // A new Lane for each pass opens its own session, so the event count of 2 (one start, one
        // finish) holds for every level.
        Lane g(level);
        ASSERT_EQ(g.scenes().activeName(), "Level" + std::to_string(level));
        ASSERT_TRUE(g.RunUntil([&] { return g.gm()->isGameOver(); }, 180.0f));
        ASSERT_EQ(g.analytics().Events().size(), 2u);
        EXPECT_TRUE(g.analytics().Events()[1].success) << "every enemy of the level is dead";
        EXPECT_EQ(g.gm()->deadEnemiesCount, static_cast<int>(g.gm()->enemies().size()));
    }
}

TEST(ShooterGame, AnIdlePlayerLosesIsPaidTwentyAndTryAgainReloads) {
    // No bot plays here, so the test must press START itself. Starting at level 3 also makes the
    // later check that a loss keeps the level differ from the default of 1.
    Lane g(3, false);
    ASSERT_EQ(g.scenes().activeName(), "Level3") << "the sequencer opens the saved level";
    g.Tap(g.hud()->startButton());
    EXPECT_FALSE(Lane::Shown(&g.hud()->startButton()->object())) << "start hides its group";
    EXPECT_TRUE(g.gm()->player()->isActive());
    ASSERT_TRUE(g.RunUntil([&] { return g.gm()->isGameOver(); }, 60.0f));
    // Removed enemies leave their entries in the list as references that turn false. The extra
    // frame lets the removal finish before they are read.
    g.Frame();
    for (const auto& enemy : g.gm()->enemies())
        EXPECT_FALSE(enemy) << "a loss removes every enemy";
    ASSERT_TRUE(g.RunUntil([&] { return Lane::Shown(g.hud()->losePanel()); }, 1.1f));
    EXPECT_EQ(Progress(g.world()).Coins(), 20);
    EXPECT_EQ(Progress(g.world()).Level(), 3);
    ASSERT_EQ(g.analytics().Events().size(), 2u);
    EXPECT_FALSE(g.analytics().Events()[1].success);
    EXPECT_FLOAT_EQ(g.analytics().Events()[1].score, 20.0f);

    // The reference must be taken before the tap. It turns false once the old scene's object is
    // gone, and waiting on gm() alone would succeed at once with the old object.
    const pa::Ref<Gustorb::GM> old(g.gm());
    g.Tap(g.hud()->loseButton());
    ASSERT_TRUE(g.RunUntil([&] { return !old && g.gm(); }, 1.0f));
    EXPECT_EQ(g.scenes().activeBuildIndex(), 2) << "the same level scene again";
    EXPECT_TRUE(Lane::Shown(&g.hud()->startButton()->object()));
    EXPECT_EQ(g.hud()->coinText()->text(), "20");
    EXPECT_EQ(Progress(g.world()).Coins(), 20) << "nothing is paid twice";
}

TEST(ShooterGame, TheLevelStaysInSightWhilePlayingAndPlayOnReloadsTheSameScene) {
    Lane g(1);
    const auto playing = [&] { return Lane::Shown(&g.hud()->playLevelText()->object()); };
    EXPECT_FALSE(playing()) << "the start group shows the level while waiting";
    // The bot presses START here. From then on the in-play label takes over from the one in the
    // start group, so just one of the two is visible.
    ASSERT_TRUE(g.RunUntil([&] { return g.gm()->player()->isActive(); }, 2.0f));
    EXPECT_TRUE(playing());
    EXPECT_EQ(g.hud()->playLevelText()->text(), "LEVEL 1");
    EXPECT_FALSE(Lane::Shown(&g.hud()->levelText()->object()));

    ASSERT_TRUE(g.RunUntil([&] { return Lane::Shown(g.hud()->winPanel()); }, 120.0f));
    const pa::Ref<Gustorb::GM> old(g.gm());
    // The order of the conditions matters: the old object must be gone, then a new one must exist,
    // and only then may its player be read.
    ASSERT_TRUE(g.RunUntil([&] { return !old && g.gm() && g.gm()->player()->isActive(); }, 5.0f))
        << "the bot presses PLAY ON, then START";
    EXPECT_EQ(g.scenes().activeName(), "Level1") << "PLAY ON plays the same scene again";
    EXPECT_EQ(g.hud()->playLevelText()->text(), "LEVEL 2") << "the stored level, advanced";
}

TEST(ShooterGame, KillingTheFirstEnemyBeforeTheSecondSpawnsWinsAtOnce) {
    Lane g(1, false);
    g.Tap(g.hud()->startButton());
    // Holding a reference is fine in this test because nobody presses PLAY ON, so the scene is not
    // reloaded while it is in use.
    Gustorb::GM& gm = *g.gm();
    ASSERT_TRUE(g.RunUntil([&] { return !gm.enemies().empty(); }, 3.0f));
    ASSERT_EQ(gm.enemies().size(), 1u);
    Gustorb::Enemy& first = *gm.enemies()[0];
    // Throwing the enemy's whole health at it kills it in one call. No frame runs before the next
    // check, so the win must be decided inside that call.
    first.Throw(first.Health());
    EXPECT_TRUE(gm.isGameOver()) << "1 dead of 1 spawned, whatever the cap";
    // The cap is above 1, which shows that the win came from the enemies spawned so far and not
    // from reaching the cap.
    EXPECT_LT(1, gm.enemiesCount);
    ASSERT_EQ(g.analytics().Events().size(), 2u);
    EXPECT_TRUE(g.analytics().Events()[1].success);
    g.Frames(5 * 60);
    EXPECT_EQ(gm.enemies().size(), 1u) << "the spawners stopped";
    EXPECT_TRUE(Lane::Shown(g.hud()->winPanel()));
}

TEST(ShooterGame, AFingerHeldDownForAWholeLevelLosesIt) {
    // The ball in the hand grows without end, but only a shot ball hits: the enemies walk
    // through the hand and over the line.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Lane g(level, false);
        g.Tap(g.hud()->startButton());
        g.Frames(60);
        const auto& input = g.world().Service<pa::Input>();
        // No TouchUp follows this event, so the finger counts as held through every later frame
        // and the ball is never shot.
        g.Feed(pa::InputEvent::Kind::TouchDown,
               pa::Vec2(input.screenWidth() * 0.5f, input.screenHeight() * 0.2f));
        ASSERT_TRUE(g.RunUntil([&] { return g.gm()->isGameOver(); }, 120.0f));
        ASSERT_EQ(g.analytics().Events().size(), 2u);
        EXPECT_FALSE(g.analytics().Events()[1].success);
        EXPECT_EQ(g.gm()->deadEnemiesCount, 0);
        ASSERT_NE(g.gm()->player()->currentBall(), nullptr) << "the finger never let go";
        EXPECT_GE(g.gm()->player()->puffValue, 10.0f) << "a ball that would have won";
    }
}

TEST(ShooterGame, TwoEnemiesCrossingTheLineInOneFrameArePaidOnce) {
    Lane g(1, false);
    g.Tap(g.hud()->startButton());
    // Two enemies side by side a step before the line, walking at the same speed.
    Spawn(g.world(), {EnemyAt("Grunt", {-1.5f, 0.0f, 2.6f}), EnemyAt("Grunt", {1.5f, 0.0f, 2.6f})});
    ASSERT_TRUE(g.RunUntil([&] { return g.gm()->isGameOver(); }, 5.0f));
    // The extra frames give a second payment time to happen. Two payments would leave 40 coins and
    // two finished events, not 20 and one.
    g.Frames(120);
    EXPECT_TRUE(Lane::Shown(g.hud()->losePanel()));
    EXPECT_FALSE(Lane::Shown(g.hud()->winPanel()));
    EXPECT_EQ(Progress(g.world()).Coins(), 20);
    EXPECT_EQ(Finished(g.analytics()), 1);
}

} // namespace
