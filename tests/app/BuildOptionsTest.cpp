// The options of the builds a windowed run opens one after another: the hub, a game, the hub.
#include "app/BuildOptions.h"

#include "app/Session.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "games/common/Progress.h"

#include <gtest/gtest.h>

namespace pa::app {
namespace {

std::unique_ptr<Session> Open(const Options& base, const std::string& build, bool first) {
    std::string error;
    int code = 0;
    auto session = Session::Open(OptionsForBuild(base, build, first), error, code);
    EXPECT_TRUE(session) << error;
    return session;
}

TEST(BuildOptions, ALaterBuildDropsTheFirstBuildsSceneScriptAndRecording) {
    Options base;
    base.scene = "Level2";
    base.input = "play.json";
    base.record = "out.json";
    base.prefs = "p.db";
    const Options first = OptionsForBuild(base, "brick-pixel", true);
    EXPECT_EQ(first.game, "brick-pixel");
    EXPECT_EQ(first.scene, "Level2");
    EXPECT_EQ(first.input, "play.json");
    EXPECT_EQ(first.record, "out.json");
    EXPECT_FALSE(first.appendLog);
    const Options later = OptionsForBuild(base, "hub", false);
    EXPECT_EQ(later.game, "hub");
    EXPECT_TRUE(later.scene.empty() && later.input.empty() && later.record.empty());
    EXPECT_TRUE(later.appendLog);
    EXPECT_EQ(later.prefs, "p.db");
    EXPECT_TRUE(later.memoryStore.empty()) << "a store file is the store";
}

// Under --prefs :memory: each build still gets a world of its own, and the next one is opened
// before the last goes away, as the windowed program does on a switch.
TEST(BuildOptions, AStoreInMemoryCarriesProgressAndSwitchesFromBuildToBuild) {
    Options base;
    base.headless = true; // no sound device, no log on stderr; the store is chosen the same way
    base.prefs = ":memory:";
    auto hub = Open(base, "hub", true);
    ASSERT_TRUE(hub);
    hub->world().Service<PreferenceStore>().SetInt(Progress::kMusicKey, 0);
    hub->world().Step(1.0f / 60.0f);

    auto game = Open(base, "dotbattle", false);
    ASSERT_TRUE(game);
    hub.reset();
    auto& store = game->world().Service<PreferenceStore>();
    EXPECT_EQ(store.GetInt(Progress::kMusicKey, Progress::kMusicDefault), 0)
        << "the switch turned off in the hub is lost";
    Progress(game->world()).AddLevel(1);
    Progress(game->world()).AddCoins(100);

    hub = Open(base, "hub", false);
    ASSERT_TRUE(hub);
    game.reset();
    hub->world().Step(1.0f / 60.0f);
    hub->world().Step(1.0f / 60.0f);
    bool shown = false;
    for (const Text* t : hub->world().FindAll<Text>())
        shown |= t->text() == "100 coins";
    EXPECT_TRUE(shown) << "the hub shows the coins from before the game";
    EXPECT_EQ(Progress(hub->world(), "dotbattle").Level(), 2);

    // Nothing outlives the run: once its last world is gone, the next run starts afresh.
    hub.reset();
    auto next = Open(base, "hub", true);
    ASSERT_TRUE(next);
    EXPECT_EQ(Progress(next->world(), "dotbattle").Level(), 1);
    EXPECT_EQ(next->world().Service<PreferenceStore>().GetInt(Progress::kMusicKey,
                                                              Progress::kMusicDefault),
              1);
}

} // namespace
} // namespace pa::app
