// The hub: a card per visible build with that game's level, the shared coins, the requests its
// buttons make, and the quit question that Esc and the Quit button open.
#include "app/hub/Hub.h"

#include "app/CommandLine.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/common/AppRequests.h"
#include "games/common/Progress.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

namespace pa::app {
namespace {

using games::AppRequests;

// A fatal assertion cannot be used in a function that returns a value, so a failed open is
// recorded here with its reason and each test asserts the session again before using it.
std::unique_ptr<Session> OpenHub() {
    Options o;
    o.headless = true;
    o.game = "hub";
    std::string error;
    int code = 0;
    auto session = Session::Open(o, error, code);
    EXPECT_TRUE(session) << error;
    return session;
}

// The whole string has to match: "1240 coins" would not pass for "240 coins".
bool ShowsText(World& w, const std::string& text) {
    for (Text* t : w.FindAll<Text>()) {
        if (t->text() == text) return true;
    }
    return false;
}

TEST(Hub, OneCardPerVisibleBuildAndTheirRequests) {
    auto session = OpenHub();
    ASSERT_TRUE(session);
    World& w = session->world();
    // The coins are stored once the session is open and before its first step here, so the label
    // has to come from the shared store.
    w.Service<PreferenceStore>().SetInt(Progress::kCoinsKey, 240);
    w.Step(1.0f / 60.0f);
    w.Step(1.0f / 60.0f);

    Hub* hub = w.FindFirst<Hub>();
    ASSERT_NE(hub, nullptr);
    // The expected cards are read from the build files, so a new visible build needs no change
    // here. The vectors are compared in order, which ties the cards to the order of
    // BuildList::Available.
    std::vector<std::string> expected;
    for (const auto& id : BuildList::Available(w.Service<AssetDatabase>())) {
        if (!BuildList::Load(w.Service<AssetDatabase>(), id).hidden) expected.push_back(id);
    }
    EXPECT_EQ(hub->cards(), expected);
    // Both ids are named outright because the list above follows the hidden flag: if a build file
    // lost that flag, the expected list and the cards would gain the id together and still agree.
    EXPECT_EQ(std::count(hub->cards().begin(), hub->cards().end(), "hub"), 0);
    EXPECT_EQ(std::count(hub->cards().begin(), hub->cards().end(), "sandbox"), 0);
    EXPECT_TRUE(ShowsText(w, "240 coins"));

    ASSERT_FALSE(hub->cards().empty());
    const std::string first = hub->cards().front();
    hub->CardOf(first)->GetComponent<Button>()->Click();
    // Taking a request also clears it, so the second call returns nothing; a click therefore asks
    // for its build once.
    EXPECT_EQ(w.Service<AppRequests>().TakeBuild(), first);
    EXPECT_EQ(w.Service<AppRequests>().TakeBuild(), std::nullopt);
    EXPECT_FALSE(w.Service<AppRequests>().quitRequested());
}

TEST(Hub, EachCardShowsItsOwnGamesLevel) {
    auto session = OpenHub();
    ASSERT_TRUE(session);
    World& w = session->world();
    // Each Progress is made for one build id, and the levels are written before the step that lets
    // the hub show them.
    Progress(w, "brick-pixel").SetLevel(7);
    Progress(w, "dotbattle").SetLevel(3);
    Progress(w, "brick-classic").SetLevel(3);
    w.Step(1.0f / 60.0f);

    Hub* hub = w.FindFirst<Hub>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->CardLevelText("brick-pixel"), "Level 7");
    EXPECT_EQ(hub->CardLevelText("dotbattle"), "Level 3");
    // No level was stored for this build, so it shows the first one. The 3 stored for "dotbattle",
    // whose id begins the same way, must not leak into it.
    EXPECT_EQ(hub->CardLevelText("dotbattle-push"), "Level 1");
    EXPECT_EQ(hub->CardLevelText("brick-classic"), "House 3") << "the classic wall counts houses";
    ASSERT_NE(hub->CardOf("prototypes"), nullptr);
    EXPECT_EQ(hub->CardLevelText("prototypes"), "") << "the prototypes have no levels";
}

// Esc and the Quit button ask first; only Yes quits, No and a second Esc leave the hub open.
TEST(Hub, QuittingAsksOnce) {
    auto session = OpenHub();
    ASSERT_TRUE(session);
    World& w = session->world();
    w.Step(1.0f / 60.0f);
    Hub* hub = w.FindFirst<Hub>();
    ASSERT_NE(hub, nullptr);
    auto& requests = w.Service<AppRequests>();
    test::InputDriver driver(w);
    // The key is released as well, so that the next call is a new press and not a key still held.
    auto pressEscape = [&] {
        driver.KeyDown(Key::Escape);
        driver.KeyUp(Key::Escape);
    };

    EXPECT_FALSE(hub->askingQuit());
    EXPECT_FALSE(ShowsText(w, "Quit?"));
    pressEscape();
    EXPECT_TRUE(hub->askingQuit());
    EXPECT_TRUE(ShowsText(w, "Quit?"));
    // Opening the question must not ask the program to quit yet; the request appears after the Yes
    // button at the end of the test.
    EXPECT_FALSE(requests.quitRequested());

    hub->QuitAnswer(false)->GetComponent<Button>()->Click();
    EXPECT_FALSE(hub->askingQuit());
    EXPECT_FALSE(requests.quitRequested());

    pressEscape();
    pressEscape(); // Esc is "back": it closes the question
    EXPECT_FALSE(hub->askingQuit());
    EXPECT_FALSE(requests.quitRequested());

    // The button is found by its object name, and its click has to open the same question that Esc
    // does.
    w.FindObject("Quit")->GetComponent<Button>()->Click();
    EXPECT_TRUE(hub->askingQuit());
    hub->QuitAnswer(true)->GetComponent<Button>()->Click();
    EXPECT_TRUE(requests.quitRequested());
}

} // namespace
} // namespace pa::app
