// The flow of a match on the shipped scene: how a board starts, what Play does, the end of the
// match and its result, and which scene the buttons open.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Camera.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "games/common/Progress.h"
#include "games/dotbattle/Player.h"
#include "games/dotbattle/UI.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <gtest/gtest.h>

namespace {

using namespace dotbattle_test;
using Mathc3::Board;
using Mathc3::Player;
using Mathc3::UI;

TEST(MatchFlow, BoardsSetTheCameraByTheScreensShape) {
    struct Case {
        int width, height;
        float fov;
    };
    for (const Case& c : {Case{1080, 1920, 60}, Case{1080, 2400, 70}, Case{1536, 2048, 53}}) {
        Match m(1, "dotbattle", "", false, pa::Vec2(c.width, c.height));
        const pa::Camera* camera = pa::Camera::Main(m.world());
        EXPECT_FLOAT_EQ(camera->fieldOfView(), c.fov) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(m.board(false)->m_lineOffset, camera->transform().position().y - 1.0f);
    }
}

TEST(MatchFlow, TheHudStartsDimmedWithLevelCoinsAndRewards) {
    Match m(7, "dotbattle", "", false);
    UI* hud = m.hud();
    m.prefs().SetInt(Progress::kCoinsKey, 340);
    EXPECT_EQ(hud->levelText()->text(), "Level 7");
    EXPECT_EQ(hud->coinText()->text(), "0") << "coins as saved when the HUD started";
    EXPECT_TRUE(Match::Shown(hud->playButton() ? &hud->playButton()->object() : nullptr));
    EXPECT_FALSE(Match::Shown(hud->winPanel()));
    EXPECT_FALSE(Match::Shown(hud->losePanel()));
    EXPECT_FALSE(Match::Shown(&hud->releaseGiantText()->object()));

    auto* rect = hud->levelText()->object().GetComponent<pa::RectTransform>();
    constexpr float kAuthored = -24.0f; // the label's place in the scene file, above its spot
    EXPECT_LT(rect->anchoredPosition().y, kAuthored) << "on its way";
    m.RunUntil([] { return false; }, 1.1f);
    EXPECT_NEAR(rect->anchoredPosition().y, kAuthored - UI::kLevelSlide, 1e-3f) << "slides in";
    const pa::Vec3 pulse = hud->playButton()->transform().localScale();
    m.RunUntil([] { return false; }, 0.25f);
    EXPECT_NE(hud->playButton()->transform().localScale(), pulse) << "Play pulses";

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

    Board::SendBoardDestroyed.Raise(m.world());
    EXPECT_TRUE(player->isGameEnd());
    EXPECT_TRUE(computer->isGameEnd());
    EXPECT_TRUE(Match::Shown(m.hud()->winPanel())) << "the player's board still has health";
    EXPECT_TRUE(Match::Shown(&m.hud()->levelText()->object()));
    EXPECT_EQ(m.prefs().GetInt(Progress::kCoinsKey, Progress::kCoinsDefault), 100);
    EXPECT_EQ(Progress(m.world()).Level(), 3);
    EXPECT_EQ(m.world().log().Count("---"), 2);

    // A fighter that arrives afterwards still hurts, but the result stands.
    pa::TemplateRef t{
        &m.world().Service<pa::AssetDatabase>().LoadTemplate("templates/dotbattle/Fighter.json")};
    Player* late = m.world().Instantiate(t).GetComponent<Player>();
    player->Damage(*late);
    EXPECT_EQ(player->health(), 14);
    Board::SendBoardDestroyed.Raise(m.world());
    EXPECT_FALSE(Match::Shown(m.hud()->losePanel()));
    EXPECT_EQ(m.prefs().GetInt(Progress::kCoinsKey, Progress::kCoinsDefault), 100);
    EXPECT_EQ(Progress(m.world()).Level(), 3);
    EXPECT_EQ(m.world().log().Count("---"), 2);
}

TEST(MatchFlow, KillingTheBossWinsTheMatch) {
    Match m(5, "dotbattle", "BossMatch", false);
    m.Tap(m.hud()->playButton());
    Player* boss = nullptr;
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
    Paint(m.world(), *board, {"GGGGGG", "GGGGGG", "GGGGGG", "RRRRRR", "BBBRRR"});
    m.RunUntil([] { return false; }, 1.1f);
    const auto p = CellPoints(m.world(), *board, {{0, 0}, {1, 0}, {2, 0}});
    m.Feed(pa::InputEvent::Kind::MouseMove, p[0]);
    m.Feed(pa::InputEvent::Kind::MouseDown, p[0]);
    m.Frame();
    for (int i = 1; i <= 6; ++i)
        m.Feed(pa::InputEvent::Kind::MouseMove, p[0] + (p[1] - p[0]) * (i / 6.0f));
    ASSERT_TRUE(board->m_isDrawing);
    Board::SendBoardDestroyed.Raise(m.world());
    for (int i = 1; i <= 6; ++i)
        m.Feed(pa::InputEvent::Kind::MouseMove, p[1] + (p[2] - p[1]) * (i / 6.0f));
    EXPECT_EQ(board->m_selectedHolders.size(), 2u) << "no dot is added after the end";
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
    for (int s = 1; s < 3; ++s)
        for (int i = 1; i <= 6; ++i)
            n.Feed(pa::InputEvent::Kind::MouseMove, q[s - 1] + (q[s] - q[s - 1]) * (i / 6.0f));
    Board::SendBoardDestroyed.Raise(m.world());
    n.Feed(pa::InputEvent::Kind::MouseUp, q[2]);
    EXPECT_EQ(n.world().FindAll<Player>().size(), 3u);
}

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
    Match m(3, "dotbattle", "BossMatch", false);
    UI::OnTryAgainBtnClicked.Raise(m.world());
    m.Frame();
    EXPECT_EQ(m.scenes().activeName(), "BossMatch");
}

} // namespace
