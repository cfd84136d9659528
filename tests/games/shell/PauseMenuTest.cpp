// The pause menu every game's HUD carries, played in shipped scenes through the real input path:
// while paused nothing of the game moves or takes presses, the panel's switches still work,
// Resume continues exactly where the game stopped, and Home asks for the hub.
#include "games/shell/PauseMenu.h"

#include "app/GameModules.h"
#include "app/Session.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/Mixer.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "games/common/AppRequests.h"
#include "games/common/Bot.h"
#include "games/common/Progress.h"
#include "games/shell/Switch.h"
#include "tests/support/InputDriver.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<pa::app::Session> OpenGame(const std::string& build) {
    pa::app::Options o;
    o.headless = true;
    o.game = build;
    std::string error;
    int code = 0;
    auto session = pa::app::Session::Open(o, error, code);
    EXPECT_TRUE(session) << error;
    return session;
}

// Where every object of the loaded scenes stands, with the game clock: equal strings mean that
// nothing moved.
std::string Placement(pa::World& w) {
    std::ostringstream out;
    out.precision(9);
    out << "t=" << w.time().timeExact << "\n";
    std::function<void(const pa::SceneObject&)> walk = [&](const pa::SceneObject& o) {
        const pa::Vec3 p = o.transform().position();
        const pa::Quat r = o.transform().rotation();
        const pa::Vec3 s = o.transform().localScale();
        out << o.name() << (o.activeSelf() ? " " : " off ") << p.x << "," << p.y << "," << p.z
            << " " << r.w << "," << r.x << "," << r.y << "," << r.z << " " << s.x << "\n";
        for (const pa::SceneObject* c : o.children())
            walk(*c);
    };
    for (pa::Scene* scene : w.LoadedScenes()) {
        for (const pa::SceneObject* root : scene->roots())
            walk(*root);
    }
    return out.str();
}

pa::Vec2 CentreOf(const pa::SceneObject& o) {
    return o.GetComponent<pa::RectTransform>()->ScreenRect().center();
}

Switch* SwitchOf(pa::World& w, Switch::TYPE type) {
    for (Switch* s : w.FindAll<Switch>()) {
        if (s->m_type == type) return s;
    }
    return nullptr;
}

// The panel's own button called name (the games' HUDs have buttons of the same names).
const pa::SceneObject* PanelButton(const PauseMenu& menu, const std::string& name) {
    std::function<const pa::SceneObject*(const pa::SceneObject&)> find =
        [&](const pa::SceneObject& o) -> const pa::SceneObject* {
        if (o.name() == name) return &o;
        for (const pa::SceneObject* c : o.children()) {
            if (const pa::SceneObject* hit = find(*c)) return hit;
        }
        return nullptr;
    };
    return menu.panel ? find(*menu.panel) : nullptr;
}

// Every shipped HUD carries the one pause menu, its panel closed.
TEST(PauseMenu, EveryShippedGameHasTheButtonAndAClosedPanel) {
    for (const char* build : {"brick-pixel", "brick-classic", "dotbattle", "dotbattle-push",
                              "towers", "shooter", "runner", "prototypes"}) {
        auto session = OpenGame(build);
        ASSERT_TRUE(session);
        pa::World& w = session->world();
        for (int i = 0; i < 3; ++i)
            w.Step(kFrame);
        PauseMenu* menu = w.FindFirst<PauseMenu>();
        ASSERT_NE(menu, nullptr) << build;
        ASSERT_TRUE(menu->pauseButton && menu->panel) << build;
        EXPECT_TRUE(menu->pauseButton->activeInHierarchy()) << build;
        EXPECT_FALSE(menu->panel->activeInHierarchy()) << build;
        EXPECT_FALSE(w.paused()) << build;
    }
}

// The dot battle's bot plays; one run pauses for three seconds in the middle, its twin does not.
// After the same number of played frames both stand exactly alike.
TEST(PauseMenu, WhilePausedNothingMovesAndResumeContinuesExactly) {
    auto paused = OpenGame("dotbattle");
    auto twin = OpenGame("dotbattle");
    ASSERT_TRUE(paused && twin);
    auto pausedBot = pa::app::MakeBot("dotbattle");
    auto twinBot = pa::app::MakeBot("dotbattle");
    ASSERT_TRUE(pausedBot && twinBot);
    auto play = [](pa::World& w, pa::games::Bot& bot, int frames) {
        for (int i = 0; i < frames; ++i) {
            bot.BeforeFrame(w);
            w.Step(kFrame);
        }
    };
    pa::World& a = paused->world();
    pa::World& b = twin->world();
    play(a, *pausedBot, 600);
    play(b, *twinBot, 600);
    ASSERT_EQ(Placement(a), Placement(b));

    PauseMenu* menu = a.FindFirst<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Pause();
    const std::string atPause = Placement(a);
    for (int i = 0; i < 180; ++i)
        a.Step(kFrame);
    EXPECT_TRUE(a.paused());
    EXPECT_TRUE(menu->panel->activeInHierarchy());
    EXPECT_EQ(Placement(a), atPause) << "something of the game moved while paused";

    menu->Resume();
    EXPECT_FALSE(a.paused());
    EXPECT_FALSE(menu->panel->activeInHierarchy());
    play(a, *pausedBot, 600);
    play(b, *twinBot, 600);
    EXPECT_EQ(Placement(a), Placement(b)) << "the paused run did not continue where it stopped";
    EXPECT_NE(Placement(a), atPause);
}

// In the pixel wall, by taps alone: the button opens the panel, a press on a colour button under
// it does nothing, the Sound switch toggles and slides while the game is still, Resume goes on.
TEST(PauseMenu, ThePanelAnswersTapsWhileTheGameStandsStill) {
    auto session = OpenGame("brick-pixel");
    ASSERT_TRUE(session);
    pa::World& w = session->world();
    pa::test::InputDriver driver(w);
    for (int i = 0; i < 120; ++i)
        w.Step(kFrame);
    PauseMenu* menu = w.FindFirst<PauseMenu>();
    ASSERT_NE(menu, nullptr);

    driver.Tap(CentreOf(*menu->pauseButton));
    ASSERT_TRUE(w.paused());
    ASSERT_TRUE(menu->panel->activeInHierarchy());
    for (int i = 0; i < 10; ++i)
        w.Step(kFrame); // the switches' start slides end
    const std::string still = Placement(w);
    driver.Tap({227.0f, 125.0f}); // the red colour button
    EXPECT_EQ(Placement(w), still);

    Switch* sound = SwitchOf(w, Switch::TYPE::Sound);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->isOn);
    driver.Tap(CentreOf(sound->object()));
    for (int i = 0; i < 10; ++i)
        w.Step(kFrame);
    EXPECT_FALSE(sound->isOn);
    EXPECT_EQ(w.Service<pa::PreferenceStore>().GetInt(Progress::kSoundKey, Progress::kSoundDefault),
              0);
    EXPECT_EQ(w.Service<pa::Mixer>().ChannelVolume(pa::Mixer::Channel::Sound), 0.0f);
    const auto* slider = sound->object().GetComponentInChildren<pa::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 0.0f) << "the knob did not slide while paused";
    EXPECT_EQ(Placement(w), still);

    driver.Tap(CentreOf(*w.FindObject("Resume")));
    EXPECT_FALSE(w.paused());
    EXPECT_FALSE(menu->panel->activeInHierarchy());
    EXPECT_TRUE(menu->pauseButton->activeInHierarchy());
    for (int i = 0; i < 30; ++i)
        w.Step(kFrame);
    EXPECT_NE(Placement(w), still) << "the game did not go on after Resume";
}

// In every game, by taps: Restart plays the level being played again from its scene file, the
// world runs again, and nothing is paid or stored for the run left.
TEST(PauseMenu, RestartPlaysTheSameLevelAgainInEveryGameAndPaysNothing) {
    for (const char* build : {"brick-classic", "brick-pixel", "dotbattle", "dotbattle-push",
                              "towers", "shooter", "runner", "prototypes"}) {
        SCOPED_TRACE(build);
        auto session = OpenGame(build);
        ASSERT_TRUE(session);
        pa::World& w = session->world();
        pa::test::InputDriver driver(w);
        // A few seconds in (a sequencer has opened the saved level by then).
        for (int i = 0; i < 240; ++i)
            w.Step(kFrame);
        auto& scenes = w.Service<pa::SceneManager>();
        const std::string played = scenes.activeName();
        const Progress progress(w);
        const int coins = progress.Coins();
        const int level = progress.Level();
        ASSERT_FALSE(w.ActiveScene().roots().empty());
        const pa::Ref<pa::SceneObject> before(*w.ActiveScene().roots().front());

        PauseMenu* menu = w.FindFirst<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        driver.Tap(CentreOf(*menu->pauseButton));
        ASSERT_TRUE(w.paused());
        const pa::SceneObject* restart = PanelButton(*menu, "Restart");
        ASSERT_NE(restart, nullptr);
        driver.Tap(CentreOf(*restart));
        for (int i = 0; i < 10; ++i)
            w.Step(kFrame);

        EXPECT_FALSE(before) << "the level was not loaded again";
        EXPECT_EQ(scenes.activeName(), played);
        EXPECT_FALSE(w.paused());
        EXPECT_EQ(progress.Coins(), coins);
        EXPECT_EQ(progress.Level(), level);
        PauseMenu* fresh = w.FindFirst<PauseMenu>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_FALSE(fresh->panel->activeInHierarchy());
    }
}

TEST(PauseMenu, HomeAsksForTheHubAndALeavingMenuNeverLeavesThePause) {
    auto session = OpenGame("brick-classic");
    ASSERT_TRUE(session);
    pa::World& w = session->world();
    pa::test::InputDriver driver(w);
    // The boot scene's level sequencer opens the saved house once.
    for (int i = 0; i < 3; ++i)
        w.Step(kFrame);
    PauseMenu* menu = w.FindFirst<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    driver.Tap(CentreOf(*menu->pauseButton));
    ASSERT_TRUE(w.paused());
    driver.Tap(CentreOf(*w.FindObject("Home")));
    EXPECT_EQ(w.Service<pa::games::AppRequests>().TakeBuild(), "hub");

    // The scene goes (a retry, a load): the world is not left standing still.
    w.Destroy(menu->object());
    w.Step(kFrame);
    EXPECT_FALSE(w.paused());
}

} // namespace
