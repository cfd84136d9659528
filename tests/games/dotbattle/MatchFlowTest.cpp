// The flow of a match on the shipped scene: how a board starts, what Play does, the end of the
// match and its result, and which scene the buttons open.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/common/Progress.h"
#include "games/dotbattle/Player.h"
#include "games/dotbattle/Tutorial.h"
#include "games/dotbattle/UI.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <gtest/gtest.h>

namespace {

using namespace dotbattle_test;
using Mathc3::Board;
using Mathc3::Player;
using Mathc3::UI;

// The narrower the screen, the wider the view: 1080 / 2400 = 0.45 gives 70 degrees, 1080 / 1920 =
// 0.5625 gives 60, and 1536 / 2048 = 0.75 gives 53. The board's line offset hangs on the camera
// too, one unit below its height.
TEST(MatchFlow, BoardsSetTheCameraByTheScreensShape) {
    struct Case {
        int width, height;
        float fov;
    };
    for (const Case& c : {Case{1080, 1920, 60}, Case{1080, 2400, 70}, Case{1536, 2048, 53}}) {
        Match m(1, "dotbattle", "", false, pa::Vec2(c.width, c.height));
        const pa::Camera* camera = pa::Camera::Main(m.world());
        EXPECT_FLOAT_EQ(camera->fieldOfView(), c.fov) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(m.board(false)->lineOffset(), camera->transform().position().y - 1.0f);
    }
}

// The expected angle comes from the board's own function, so this checks only that the camera
// follows a change of size during a match. The angles themselves are pinned by the test above.
TEST(MatchFlow, TheCameraFollowsTheScreenWhenItTurns) {
    Match m(2, "dotbattle", "", false, pa::Vec2(1080, 1920));
    const pa::Camera* camera = pa::Camera::Main(m.world());
    for (const pa::Vec2 screen :
         {pa::Vec2(1536, 2048), pa::Vec2(1920, 1080), pa::Vec2(1080, 2520)}) {
        m.world().Service<pa::Input>().SetScreenSize(static_cast<int>(screen.x),
                                                     static_cast<int>(screen.y));
        // One frame has to be enough for the new size to reach the camera.
        m.Frame();
        EXPECT_FLOAT_EQ(camera->fieldOfView(), Board::FieldOfViewFor(screen.x / screen.y))
            << screen.x << " x " << screen.y;
    }
}

// The same gesture is made on both boards, and the player's selection is read each time. The case
// on the player's own cell is the control: its 1 shows that the gesture does choose a dot, so the
// 0 on the computer's side means something.
TEST(MatchFlow, APressOnTheComputersCellsChoosesNothing) {
    struct Case {
        bool ai;
        std::size_t chosen;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        Match m(2, "dotbattle", "", false);
        m.Tap(m.hud()->playButton());
        const pa::Vec2 at = CellPoints(m.world(), *m.board(c.ai), {{2, 2}}).front();
        m.Feed(pa::InputEvent::Kind::MouseMove, at);
        m.Feed(pa::InputEvent::Kind::MouseDown, at);
        m.Feed(pa::InputEvent::Kind::MouseMove, at + pa::Vec2(2, 2));
        EXPECT_EQ(m.board(false)->selectedHolders().size(), c.chosen)
            << (c.ai ? "the computer's" : "the player's") << " cell";
    }
}

TEST(MatchFlow, TheHudStartsDimmedWithLevelCoinsAndRewards) {
    Match m(7, "dotbattle", "", false);
    UI* hud = m.hud();
    // Set after the HUD has started, so the label must still read 0: it does not follow the saved
    // coins while it is on screen.
    Progress(m.world()).SetCoins(340);
    EXPECT_EQ(hud->levelText()->text(), "Level 7");
    EXPECT_EQ(hud->coinText()->text(), "0") << "coins as saved when the HUD started";
    EXPECT_TRUE(Match::Shown(hud->playButton() ? &hud->playButton()->object() : nullptr));
    EXPECT_FALSE(Match::Shown(hud->winPanel()));
    EXPECT_FALSE(Match::Shown(hud->losePanel()));
    EXPECT_FALSE(Match::Shown(&hud->releaseGiantText()->object()));

    auto* rect = hud->levelText()->object().GetComponent<pa::RectTransform>();
    constexpr float kAuthored = 676.0f; // the label's place in the scene file, above its spot
    EXPECT_LT(rect->anchoredPosition().y, kAuthored) << "on its way";
    // A condition that stays false makes RunUntil a plain wait for the given seconds.
    m.RunUntil([] { return false; }, 1.1f);
    EXPECT_NEAR(rect->anchoredPosition().y, kAuthored - UI::kLevelSlide, 1e-3f) << "slides in";
    const pa::Vec3 pulse = hud->playButton()->transform().localScale();
    // The scale is sampled twice, a quarter of a second apart, and any difference counts as the
    // pulse.
    m.RunUntil([] { return false; }, 0.25f);
    EXPECT_NE(hud->playButton()->transform().localScale(), pulse) << "Play pulses";

    // One tap hides the button, the level and the coins, and starts both boards, which until then
    // count as ended.
    m.Tap(hud->playButton());
    EXPECT_FALSE(Match::Shown(&hud->playButton()->object()));
    EXPECT_FALSE(Match::Shown(&hud->levelText()->object()));
    EXPECT_FALSE(Match::Shown(&hud->coinText()->object()));
    EXPECT_FALSE(m.board(false)->isGameEnd());
    EXPECT_FALSE(m.board(true)->isGameEnd());
}

TEST(MatchFlow, TheFirstDestroyedBoardDecidesAndLaterHitsChangeNothing) {
    Match m(2, "dotbattle", "", false);
    m.Tap(m.hud()->playButton());
    Board* player = m.board(false);
    Board* computer = m.board(true);

    // The event names no board. The result is read from the player's health, which is untouched
    // here, so this is a win even though no board was really destroyed.
    Board::SendBoardDestroyed.Raise(m.world());
    EXPECT_TRUE(player->isGameEnd());
    EXPECT_TRUE(computer->isGameEnd());
    EXPECT_TRUE(Match::Shown(m.hud()->winPanel())) << "the player's board still has health";
    EXPECT_TRUE(Match::Shown(&m.hud()->levelText()->object()));
    EXPECT_EQ(Progress(m.world()).Coins(), 100);
    EXPECT_EQ(Progress(m.world()).Level(), 3);
    // One line from each board; the same count after the second event shows that neither ends the
    // match again.
    EXPECT_EQ(m.world().log().Count("---"), 2);

    // A fighter that arrives afterwards still hurts, but the result stands.
    pa::TemplateRef t{
        &m.world().Service<pa::AssetDatabase>().LoadTemplate("templates/dotbattle/Fighter.json")};
    Player* late = m.world().Instantiate(t).GetComponent<Player>();
    // Health drops from 15 to 14 although the match is over: the end stops the result from
    // changing, not the damage.
    player->Damage(*late);
    EXPECT_EQ(player->health(), 14);
    // Taken as a second win, this would bring the coins to 200 and the level to 4; taken as a
    // loss, it would open the lose panel over the win.
    Board::SendBoardDestroyed.Raise(m.world());
    EXPECT_FALSE(Match::Shown(m.hud()->losePanel()));
    EXPECT_EQ(Progress(m.world()).Coins(), 100);
    EXPECT_EQ(Progress(m.world()).Level(), 3);
    EXPECT_EQ(m.world().log().Count("---"), 2);
}

// The boss's death is a second way to win, apart from destroying the computer's board.
TEST(MatchFlow, KillingTheBossWinsTheMatch) {
    Match m(5, "dotbattle", "BossMatch", false);
    m.Tap(m.hud()->playButton());
    Player* boss = nullptr;
    // The boss is already in the scene before any chain is drawn, so it is looked up by type among
    // the fighters present.
    for (Player* p : m.world().FindAll<Player>())
        if (p->Type() == Player::TYPE::Boss) boss = p;
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->ISActive()) << "Play releases the boss";
    Player::OnBossKilled.Raise(m.world());
    EXPECT_TRUE(Match::Shown(m.hud()->winPanel()));
    EXPECT_EQ(Progress(m.world()).Level(), 6);
    EXPECT_GT(m.board(true)->health(), 0) << "won with the computer's board standing";
}

TEST(MatchFlow, ADrawingUnderWayWhenTheMatchEndsStillMakesItsFighters) {
    Match m(1, "dotbattle", "", false);
    m.Tap(m.hud()->playButton());
    Board* board = m.board(false);
    // Fixes the colours, so that the three cells used below match and the chain does not depend on
    // the dots the board was dealt.
    Paint(m.world(), *board, {"GGGGGG", "GGGGGG", "GGGGGG", "RRRRRR", "BBBRRR"});
    m.RunUntil([] { return false; }, 1.1f);
    const auto p = CellPoints(m.world(), *board, {{0, 0}, {1, 0}, {2, 0}});
    m.Feed(pa::InputEvent::Kind::MouseMove, p[0]);
    m.Feed(pa::InputEvent::Kind::MouseDown, p[0]);
    m.Frame();
    // The pointer travels in sixths of the way between the cells; at i = 6 it stands exactly on
    // the second one, which makes a chain of two.
    for (int i = 1; i <= 6; ++i)
        m.Feed(pa::InputEvent::Kind::MouseMove, p[0] + (p[1] - p[0]) * (i / 6.0f));
    ASSERT_TRUE(board->isDrawing());
    Board::SendBoardDestroyed.Raise(m.world());
    // The pointer goes on to a third dot of the same colour, which would have joined the chain
    // during play.
    for (int i = 1; i <= 6; ++i)
        m.Feed(pa::InputEvent::Kind::MouseMove, p[1] + (p[2] - p[1]) * (i / 6.0f));
    EXPECT_EQ(board->selectedHolders().size(), 2u) << "no dot is added after the end";
    m.Feed(pa::InputEvent::Kind::MouseUp, p[2]);
    EXPECT_TRUE(m.world().FindAll<Player>().empty()) << "a chain of two is still too short";

    // The same with a chain long enough: the release after the end makes its fighters.
    Match n(1, "dotbattle", "", false);
    n.Tap(n.hud()->playButton());
    Board* b = n.board(false);
    Paint(n.world(), *b, {"GGGGGG", "GGGGGG", "GGGGGG", "RRRRRR", "BBBRRR"});
    n.RunUntil([] { return false; }, 1.1f);
    const auto q = CellPoints(n.world(), *b, {{0, 0}, {1, 0}, {2, 0}});
    n.Feed(pa::InputEvent::Kind::MouseMove, q[0]);
    n.Feed(pa::InputEvent::Kind::MouseDown, q[0]);
    n.Frame();
    // The first pass goes from the first cell to the second, the next from there to the third, so
    // the chain holds three dots.
    for (int s = 1; s < 3; ++s)
        for (int i = 1; i <= 6; ++i)
            n.Feed(pa::InputEvent::Kind::MouseMove, q[s - 1] + (q[s] - q[s - 1]) * (i / 6.0f));
    Board::SendBoardDestroyed.Raise(m.world());
    n.Feed(pa::InputEvent::Kind::MouseUp, q[2]);
    EXPECT_EQ(n.world().FindAll<Player>().size(), 3u);
}

// Continue goes by the saved level: a multiple of five (5, 10, 15) opens build index 1, the others
// index 0. The level is set after the match is built, and the cases at 10 and 11 start on the boss
// scene, so the scene being left has no say.
TEST(MatchFlow, ContinueAndTryAgainOpenTheirScenes) {
    struct Case {
        int level;
        const char* scene;
        int expected;
    };
    for (const Case& c : {Case{2, "", 0}, Case{5, "", 1}, Case{10, "BossMatch", 1},
                          Case{11, "BossMatch", 0}, Case{15, "", 1}}) {
        Match m(1, "dotbattle", c.scene, false);
        Progress(m.world()).SetLevel(c.level);
        UI::OnContinueBtnClicked.Raise(m.world());
        m.Frame();
        EXPECT_EQ(m.scenes().activeBuildIndex(), c.expected) << "level " << c.level;
    }
    // Level 3 is no multiple of five, so a choice by level would open the normal match. Try Again
    // stays with the scene that was being played.
    Match m(3, "dotbattle", "BossMatch", false);
    UI::OnTryAgainBtnClicked.Raise(m.world());
    m.Frame();
    EXPECT_EQ(m.scenes().activeName(), "BossMatch");
}

TEST(MatchFlow, TheFirstLevelShowsTheMoveAndHoldsTheComputerUntilTheFirstChain) {
    Match m(1, "dotbattle", "", false);
    auto* lesson = m.world().FindFirst<Mathc3::Tutorial>();
    ASSERT_NE(lesson, nullptr);
    m.Tap(m.hud()->playButton());
    int made = 0;
    bool handOnGrid = false;
    const Board* mine = m.board(false);
    // The condition never holds, so this runs the full 25 seconds and uses each check to take a
    // sample. The time is well beyond the 12 seconds in which the computer is expected to act
    // below, so its silence is due to the lesson.
    m.RunUntil(
        [&] {
            // Overwritten at each check, so the value tested afterwards is the number of fighters
            // at the last one.
            made = static_cast<int>(m.world().FindAll<Player>().size());
            if (const pa::SceneObject* hand = lesson->hand()) {
                for (const auto& cell : lesson->chain()) {
                    const pa::Vec3 d = hand->transform().position() - cell->transform().position();
                    // One match at any moment is enough. The cell must belong to the player's
                    // board, and the distance is measured on the ground plane only, so the hand
                    // may float above the dot.
                    handOnGrid |= cell->object().parent() == &mine->object() &&
                                  glm::length(pa::Vec2(d.x, d.z)) < 0.05f;
                }
            }
            return false;
        },
        25.0f);
    EXPECT_TRUE(handOnGrid) << "the hand goes over the dots of a chain on the player's grid";
    EXPECT_EQ(lesson->chain().size(), 3u);
    EXPECT_EQ(made, 0) << "the computer waits for the player's first chain";

    // The player draws the chain the hand shows: the lesson ends and the computer plays.
    std::vector<pa::Vec2> points;
    // The screen points are stored before the press, because the drawing itself ends the lesson
    // that supplies the chain.
    for (const auto& cell : lesson->chain())
        points.push_back(ScreenOf(m.world(), cell->transform().position()));
    m.Feed(pa::InputEvent::Kind::MouseMove, points[0]);
    m.Feed(pa::InputEvent::Kind::MouseDown, points[0]);
    // Six moves are fed on each point in turn, with nothing in between: the pointer jumps from dot
    // to dot.
    for (const pa::Vec2& p : points)
        for (int i = 0; i < 6; ++i)
            m.Feed(pa::InputEvent::Kind::MouseMove, p);
    m.Feed(pa::InputEvent::Kind::MouseUp, points.back());
    EXPECT_FALSE(lesson->isShowing());
    EXPECT_EQ(lesson->hand(), nullptr);
    // Counted right after the release, one fighter for each of the three dots. The player draws
    // nothing more, so a larger number later can only come from the computer.
    const int ours = static_cast<int>(m.world().FindAll<Player>().size());
    EXPECT_EQ(ours, 3);
    EXPECT_TRUE(m.RunUntil(
        [&] { return static_cast<int>(m.world().FindAll<Player>().size()) > ours; }, 12.0f))
        << "the computer's turns begin";

    // Later levels have no lesson.
    Match later(2, "dotbattle", "", false);
    // The tutorial object is in the scene at level 2 as well but does not show, and the computer
    // sends fighters without waiting for a chain from the player.
    later.Tap(later.hud()->playButton());
    EXPECT_FALSE(later.world().FindFirst<Mathc3::Tutorial>()->isShowing());
    EXPECT_TRUE(later.RunUntil([&] { return !later.world().FindAll<Player>().empty(); }, 12.0f));
}

// The bar shows the player's share of all the pushing strength, and the text the difference
// between the two sides.
TEST(MatchFlow, APushMatchShowsTheTugOfBothSides) {
    Match sword(1, "dotbattle", "", false);
    sword.Tap(sword.hud()->playButton());
    EXPECT_FALSE(Match::Shown(sword.hud()->tugPanel())) << "no tug without a log";

    Match m(1, "dotbattle-push", "", false);
    UI* hud = m.hud();
    EXPECT_FALSE(Match::Shown(hud->tugPanel())) << "the start shade holds the top before Play";
    m.Tap(hud->playButton());
    ASSERT_TRUE(Match::Shown(hud->tugPanel()));
    EXPECT_EQ(hud->tugText()->text(), "Even push");
    // With nobody pushing there is no total to divide by; the bar rests in the middle.
    EXPECT_FLOAT_EQ(hud->tugFill()->fillAmount(), 0.5f);
    auto push = [&](const char* prefab, bool playerSide) {
        pa::TemplateRef t{&m.world().Service<pa::AssetDatabase>().LoadTemplate(prefab)};
        Player* p = m.world()
                        .Instantiate(t, pa::Vec3(20.0f, 0.0f, 0.0f), pa::Quat(1, 0, 0, 0))
                        .GetComponent<Player>();
        // The side is set before the event is raised, since the event hands over the fighter and
        // its strength is counted for one side or the other.
        p->SetIsPlayer(playerSide);
        Player::OnPlayerPushing.Raise(m.world(), p);
    };
    // 1 against 0: the share is 1 / 1, a full bar.
    push("templates/dotbattle/Fighter.json", true);
    EXPECT_EQ(hud->tugText()->text(), "You lead by 1");
    EXPECT_FLOAT_EQ(hud->tugFill()->fillAmount(), 1.0f);
    // A big fighter counts as 5, so it is 1 against 5: the computer leads by 4 and the player's
    // share is 1 / 6.
    push("templates/dotbattle/BigFighter.json", false);
    EXPECT_EQ(hud->tugText()->text(), "Computer leads by 4");
    EXPECT_FLOAT_EQ(hud->tugFill()->fillAmount(), 1.0f / 6.0f);
    // Four more fighters bring the player to 5 against 5, so the share returns to 5 / 10 and the
    // lead is gone.
    push("templates/dotbattle/Fighter.json", true);
    push("templates/dotbattle/Fighter.json", true);
    push("templates/dotbattle/Fighter.json", true);
    push("templates/dotbattle/Fighter.json", true);
    EXPECT_EQ(hud->tugText()->text(), "Even push");
    EXPECT_FLOAT_EQ(hud->tugFill()->fillAmount(), 0.5f);
}

TEST(MatchFlow, OpeningTheGameGoesWhereContinueWouldForTheSavedLevel) {
    // A player who left after level 4 and comes back at level 5 meets the boss.
    struct Case {
        int level;
        const char* build;
        const char* scene;
    };
    // Multiples of five open the special scene of their build, BossMatch or PushFifth, and the
    // other levels the ordinary one. The cases at 4, 5, 10 and 11 stand on both sides of the
    // change.
    for (const Case& c : {Case{1, "dotbattle", "Match"}, Case{4, "dotbattle", "Match"},
                          Case{5, "dotbattle", "BossMatch"}, Case{10, "dotbattle", "BossMatch"},
                          Case{11, "dotbattle", "Match"}, Case{5, "dotbattle-push", "PushFifth"},
                          Case{6, "dotbattle-push", "Push"}}) {
        // The empty scene name leaves the choice to the saved level.
        Match m(c.level, c.build, "", false);
        EXPECT_EQ(m.scenes().activeName(), c.scene) << c.build << " at level " << c.level;
    }
    // A scene asked for by name still opens, whatever the level.
    Match m(5, "dotbattle", "Match", false);
    EXPECT_EQ(m.scenes().activeName(), "Match");
}

} // namespace
