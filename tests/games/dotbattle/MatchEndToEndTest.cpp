// Whole matches on the shipped scenes, opened the way the program opens them and played through
// input alone: the bot wins against the easy computer, an idle player loses, and the result
// buttons open the right scenes with the progress saved.
#include "app/Bot.h"
#include "app/Session.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/UI.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Mathc3::Board;
using Mathc3::UI;

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
    std::unique_ptr<pa::app::Session> session;
    std::unique_ptr<pa::app::Bot> bot;

    Game(int level, const std::string& build = "dotbattle", const std::string& scene = "",
         bool withBot = true) {
        pa::app::Options options;
        options.headless = true;
        std::string error;
        int code = 0;
        session = pa::app::Session::Open(options, error, code);
        EXPECT_TRUE(session) << error;
        world().log().SetCapture(true);
        prefs().SetInt("Level", level);
        session->OpenBuild(build, scene);
        world().Step(kFrame); // the scene starts
        if (withBot) bot = pa::app::MakeBot(build);
    }
    pa::World& world() { return session->world(); }
    pa::PreferenceStore& prefs() { return world().Service<pa::PreferenceStore>(); }
    pa::SceneManager& scenes() { return world().Service<pa::SceneManager>(); }
    UI* hud() { return world().FindFirst<UI>(); }
    Board* board(bool ai) {
        for (Board* b : world().FindAll<Board>())
            if (b->isAI() == ai) return b;
        return nullptr;
    }
    bool Shown(const pa::SceneObject* o) { return o && o->activeInHierarchy(); }
    // Steps frames (the bot feeding input before each) until done or maxSeconds pass.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        const int frames = static_cast<int>(maxSeconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            if (bot) bot->BeforeFrame(world());
            world().Step(kFrame);
        }
        return done();
    }
    void Feed(pa::InputEvent::Kind kind, const pa::Vec2& at) {
        pa::InputEvent e;
        e.kind = kind;
        e.x = at.x;
        e.y = at.y;
        world().Service<pa::Input>().Feed(e);
        world().Step(kFrame);
    }
    void Tap(const pa::Component* c) {
        const pa::Vec2 at = c->object().GetComponent<pa::RectTransform>()->ScreenRect().center();
        Feed(pa::InputEvent::Kind::MouseMove, at);
        Feed(pa::InputEvent::Kind::MouseDown, at);
        Feed(pa::InputEvent::Kind::MouseUp, at);
    }
};

TEST(DotBattleMatch, TheBotBeatsTheEasyComputerAndContinueOpensTheNextMatch) {
    Game g(1);
    ASSERT_EQ(g.scenes().activeBuildIndex(), 0);
    ASSERT_EQ(g.board(true)->difficulty().Name, "Easy");
    ASSERT_TRUE(g.RunUntil([&] { return g.Shown(g.hud()->winPanel()); }, 180.0f))
        << "player " << g.board(false)->health() << ", computer " << g.board(true)->health();
    EXPECT_FALSE(g.Shown(g.hud()->losePanel()));
    EXPECT_EQ(g.board(true)->health(), 0);
    EXPECT_GT(g.board(false)->health(), 0);
    EXPECT_EQ(g.prefs().GetInt("Coins", 0), 100);
    EXPECT_EQ(g.prefs().GetInt("Level", 1), 2);
    EXPECT_EQ(g.world().log().Count("---"), 2) << "each board ends the match once";
    EXPECT_TRUE(g.Shown(&g.hud()->levelText()->object()));

    // The bot presses Continue: level 2 plays the normal match again, from the start.
    const pa::Ref<Board> old(g.board(false));
    ASSERT_TRUE(g.RunUntil([&] { return !old && g.board(false); }, 5.0f));
    EXPECT_EQ(g.scenes().activeBuildIndex(), 0);
    EXPECT_EQ(g.board(false)->health(), 15);
    EXPECT_TRUE(g.board(false)->isGameEnd()) << "a fresh match waits for Play";
}

TEST(DotBattleMatch, WinningLevelFourLeadsToTheBossMatch) {
    Game g(4);
    ASSERT_EQ(g.board(true)->difficulty().Name, "Easy 2");
    ASSERT_TRUE(g.RunUntil([&] { return g.Shown(g.hud()->winPanel()); }, 180.0f));
    EXPECT_EQ(g.prefs().GetInt("Level", 1), 5);
    EXPECT_EQ(g.prefs().GetInt("Coins", 0), 100);
    const pa::Ref<Board> old(g.board(false));
    ASSERT_TRUE(g.RunUntil([&] { return !old && g.board(false); }, 5.0f));
    EXPECT_EQ(g.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(g.scenes().activeName(), "BossMatch");
    EXPECT_EQ(g.board(true)->difficulty().Name, "Medium");
}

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
    EXPECT_EQ(g.prefs().GetInt("Coins", 0), 20);
    EXPECT_EQ(g.prefs().GetInt("Level", 1), 3) << "a loss keeps the level";

    const pa::Ref<Board> old(g.board(false));
    g.Tap(hud->tryAgainButton());
    ASSERT_TRUE(g.RunUntil([&] { return !old && g.board(false); }, 2.0f));
    EXPECT_EQ(g.scenes().activeBuildIndex(), 0);
    EXPECT_EQ(g.board(false)->health(), 15);
    EXPECT_EQ(g.prefs().GetInt("Coins", 0), 20) << "nothing is paid twice";
}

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
    EXPECT_EQ(g.prefs().GetInt("Level", 1), c.level + 1);
}

INSTANTIATE_TEST_SUITE_P(DotBattleMatch, EveryShippedMatch,
                         ::testing::Values(ShippedMatch{"dotbattle", "BossMatch", 5},
                                           ShippedMatch{"dotbattle-push", "Push", 1},
                                           ShippedMatch{"dotbattle-push", "PushFifth", 10}),
                         [](const ::testing::TestParamInfo<ShippedMatch>& i) {
                             return std::string(i.param.scene);
                         });

} // namespace
