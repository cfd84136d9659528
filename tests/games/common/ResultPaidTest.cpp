// A decided result is paid when it is decided. Every game is played by its bot on a store file
// until it wins; at once, while the result still waits to show, the player leaves through the
// pause panel's Home. The store then holds the reward exactly once, and the game's next start
// opens the next level.
#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "app/Session.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/brick/GMPixel.h"
#include "games/common/AppRequests.h"
#include "games/common/Bot.h"
#include "games/common/Progress.h"
#include "games/dotbattle/UI.h"
#include "games/runner/Player.h"
#include "games/runner/UiController.h"
#include "games/shell/PauseMenu.h"
#include "games/shooter/GM.h"
#include "games/shooter/UIController.h"
#include "games/towers/GameController.h"
#include "games/towers/Tower.h"
#include "games/towers/UiController.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<pa::app::Session> Open(const std::string& build, const std::string& store) {
    std::string error;
    auto options = pa::app::ParseCommandLine(
        {"--headless", "--seconds", "1", "--game", build, "--prefs", store}, error);
    EXPECT_TRUE(options) << error;
    int code = 0;
    auto session = options ? pa::app::Session::Open(*options, error, code) : nullptr;
    EXPECT_TRUE(session) << error;
    return session;
}

const pa::SceneObject* Named(const pa::SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (const pa::SceneObject* child : root.children()) {
        if (const pa::SceneObject* hit = Named(*child, name)) return hit;
    }
    return nullptr;
}

pa::Vec2 CentreOf(const pa::SceneObject& o) {
    return o.GetComponent<pa::RectTransform>()->ScreenRect().center();
}

bool Shown(const pa::SceneObject* o) {
    return o && o->activeInHierarchy();
}

struct Game {
    const char* build;
    // True from the moment the game has decided that the level is won, before its panel shows.
    std::function<bool(pa::World&)> won;
    // Whether the result shows on screen (none: the game shows it as soon as it is decided).
    std::function<bool(pa::World&)> shown;
    int coins;             // paid for the win
    const char* nextScene; // the scene the next start opens
    float maxSeconds;
};

// Names the case by its build in test listings (the default prints the struct's bytes).
void PrintTo(const Game& game, std::ostream* out) {
    *out << game.build;
}

const Game kGames[] = {
    {"towers",
     [](pa::World& w) {
         const GameController* controller = w.FindFirst<GameController>();
         return controller && controller->levelEnded();
     },
     [](pa::World& w) {
         const UiController* ui = w.FindFirst<UiController>();
         return ui && Shown(ui->winPanel());
     },
     100, "Level2", 120.0f},
    {"shooter",
     [](pa::World& w) {
         const Gustorb::GM* gm = w.FindFirst<Gustorb::GM>();
         return gm && gm->isGameOver();
     },
     [](pa::World& w) {
         const Gustorb::UIController* ui = w.FindFirst<Gustorb::UIController>();
         return ui && Shown(ui->winPanel());
     },
     100, "Level2", 120.0f},
    {"runner",
     // The runner stops at the finish line, after it ran.
     [ran = false](pa::World& w) mutable {
         const Loomrun::Player* player = w.FindFirst<Loomrun::Player>();
         ran = ran || (player && player->isActive());
         return ran && player && !player->isActive();
     },
     [](pa::World& w) {
         const Loomrun::UiController* ui = w.FindFirst<Loomrun::UiController>();
         return ui && Shown(ui->m_winPanel.get());
     },
     100, "Level2", 120.0f},
    {"brick-pixel",
     [](pa::World& w) {
         const Brick::GMPixel* gm = w.FindFirst<Brick::GMPixel>();
         return gm && gm->houseIndex() >= gm->wallToBuildCount();
     },
     [](pa::World& w) {
         const Brick::GMPixel* gm = w.FindFirst<Brick::GMPixel>();
         return gm && gm->nextButton() && Shown(&gm->nextButton()->object());
     },
     0, "Level2", 300.0f},
    {"dotbattle",
     [](pa::World& w) {
         const Mathc3::UI* ui = w.FindFirst<Mathc3::UI>();
         return ui && Shown(ui->winPanel());
     },
     nullptr, 100, "Match", 300.0f},
};

class ResultPaid : public ::testing::TestWithParam<Game> {};

TEST_P(ResultPaid, AWinLeftThroughHomeBeforeItsPanelIsPaidOnceAndTheNextStartPlaysOn) {
    const Game& game = GetParam();
    pa::test::TestFolder folder;
    const std::string store = folder.File("prefs.db");
    {
        auto session = Open(game.build, store);
        ASSERT_TRUE(session);
        pa::World& w = session->world();
        auto bot = pa::app::MakeBot(game.build);
        ASSERT_TRUE(bot);
        const int frames = static_cast<int>(game.maxSeconds / kFrame);
        bool won = false;
        auto decided = game.won; // a fresh copy of what the test watches
        for (int i = 0; i < frames && !won; ++i) {
            bot->BeforeFrame(w);
            w.Step(kFrame);
            won = decided(w);
        }
        ASSERT_TRUE(won) << "the bot did not win within " << game.maxSeconds << " s";
        // Home at once, through the pause panel, as a player leaving the won level would.
        // One frame more, in which the bot lifts what it still holds; then the player taps.
        bot->BeforeFrame(w);
        w.Step(kFrame);
        pa::test::InputDriver(w).Release();
        pa::test::InputDriver driver(w, pa::test::InputDriver::Source::Touch, 0);
        PauseMenu* menu = w.FindFirst<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->pauseButton && menu->pauseButton->activeInHierarchy());
        driver.Tap(CentreOf(*menu->pauseButton));
        ASSERT_TRUE(w.paused());
        if (game.shown) {
            ASSERT_FALSE(game.shown(w)) << "the result shows already";
        }
        const pa::SceneObject* home = Named(*menu->panel, "Home");
        ASSERT_NE(home, nullptr);
        driver.Tap(CentreOf(*home));
        ASSERT_EQ(w.Service<pa::games::AppRequests>().TakeBuild(), "hub");
        ASSERT_TRUE(pa::app::SaveProgress(w, std::chrono::seconds(5)));
    } // the program swaps the game's world for the hub's
    auto next = Open(game.build, store);
    ASSERT_TRUE(next);
    pa::World& w = next->world();
    for (int i = 0; i < 30; ++i)
        w.Step(kFrame); // a sequencer or a redirect opens the saved level's scene
    const Progress progress(w);
    EXPECT_EQ(progress.Coins(), game.coins);
    EXPECT_EQ(progress.Level(), 2);
    EXPECT_EQ(w.Service<pa::SceneManager>().activeName(), game.nextScene);
}

// The coin labels on screen once the result shows: the total after the reward, never the total
// from before it beside "+100".
TEST_P(ResultPaid, TheResultShowsTheCoinTotalAfterItsReward) {
    const Game& game = GetParam();
    if (game.coins == 0) GTEST_SKIP() << "this game pays no coins";
    pa::test::TestFolder folder;
    auto session = Open(game.build, folder.File("prefs.db"));
    ASSERT_TRUE(session);
    pa::World& w = session->world();
    Progress(w).AddCoins(40); // a balance from earlier levels
    auto bot = pa::app::MakeBot(game.build);
    ASSERT_TRUE(bot);
    const auto shown = game.shown ? game.shown : game.won;
    const int frames = static_cast<int>(game.maxSeconds / kFrame);
    bool done = false;
    for (int i = 0; i < frames && !done; ++i) {
        bot->BeforeFrame(w);
        w.Step(kFrame);
        done = shown(w);
    }
    ASSERT_TRUE(done) << "the bot did not win within " << game.maxSeconds << " s";
    w.Step(kFrame);
    ASSERT_EQ(Progress(w).Coins(), 40 + game.coins);
    int now = 0;
    for (const pa::Text* text : w.FindAll<pa::Text>()) {
        if (!text->object().activeInHierarchy()) continue;
        EXPECT_NE(text->text(), "40") << text->object().name() << " shows the old total";
        now += text->text() == std::to_string(40 + game.coins);
    }
    EXPECT_EQ(now, 1) << "labels showing the total after the reward";
}

INSTANTIATE_TEST_SUITE_P(EveryGame, ResultPaid, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& info) {
                             std::string name = info.param.build;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
