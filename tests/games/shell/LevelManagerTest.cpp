// The boot sequencer: one instance across scene loads, and the scene it opens for the saved level.
#include "games/shell/LevelManager.h"

#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "games/common/Progress.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// A build of sceneCount scenes: the boot scene (with a sequencer) at index 0, plain levels after
// it.
pa::BuildList FixtureBuild(int sceneCount, const std::string& bootScene = "scenes/Boot.json") {
    pa::BuildList build;
    build.id = "shell-fixture";
    build.scenes.push_back({"Boot", bootScene});
    for (int i = 1; i < sceneCount; ++i)
        build.scenes.push_back({"Level" + std::to_string(i + 1), "scenes/Level.json"});
    return build;
}

// Starts a program on the fixture build with an optional saved level and records every scene it
// opens, by build index, from the boot scene on.
class Boot {
public:
    Boot(int sceneCount, std::optional<int> savedLevel, std::uint64_t seed = 1,
         const std::string& bootScene = "scenes/Boot.json")
        : m_world(seed) {
        pa::app::RegisterAllTypes();
        m_world->Service<pa::AssetDatabase>().SetRoot(std::string(PA_SOURCE_DIR) +
                                                      "/tests/games/shell/fixtures");
        if (savedLevel) Progress(m_world.world()).SetLevel(*savedLevel);
        scenes().SetBuild(FixtureBuild(sceneCount, bootScene));
        scenes().onSceneLoaded.Subscribe(
            m_world.world(), [this](pa::Scene& s) { opened.push_back(s.buildIndex()); });
        scenes().LoadNow(0);
        m_world.Frames(10);
    }

    pa::SceneManager& scenes() { return m_world->Service<pa::SceneManager>(); }
    pa::test::TestWorld& tw() { return m_world; }
    std::vector<LevelManager*> sequencers() { return m_world->FindAll<LevelManager>(); }

    std::vector<int> opened;

private:
    pa::test::TestWorld m_world;
};

struct BootCase {
    const char* name;
    std::optional<int> savedLevel;
    int sceneCount;
    int expectedIndex;
};

void PrintTo(const BootCase& c, std::ostream* os) {
    *os << c.name;
}

class BootTable : public ::testing::TestWithParam<BootCase> {};

TEST_P(BootTable, OpensTheSavedLevelsSceneOnceAndKeepsOneSequencer) {
    const BootCase& c = GetParam();
    Boot boot(c.sceneCount, c.savedLevel);
    // The boot scene, then the level's scene; a reopened boot scene chooses nothing again.
    EXPECT_EQ(boot.opened, (std::vector<int>{0, c.expectedIndex})) << boot.tw().LogText();
    EXPECT_EQ(boot.scenes().activeBuildIndex(), c.expectedIndex);
    EXPECT_FALSE(boot.scenes().loadPending());
    const auto sequencers = boot.sequencers();
    ASSERT_EQ(sequencers.size(), 1u);
    EXPECT_EQ(sequencers[0]->object().scene().kind(), pa::Scene::Kind::Persistent);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BootTable,
    ::testing::Values(
        // A first run reads level 1 and reopens build index 0, the boot scene itself, whose second
        // sequencer removes itself.
        BootCase{"FirstRun", std::nullopt, 12, 0}, BootCase{"Level1", 1, 12, 0},
        BootCase{"Level4", 4, 12, 3}, BootCase{"Level10", 10, 12, 9},
        // A build shorter than the level: the last scene, never a dead screen.
        BootCase{"Level7OfFourScenes", 7, 4, 3}, BootCase{"Level10OfOneScene", 10, 1, 0},
        // A store holding a level below 1 (never written by the games) opens the first scene.
        BootCase{"Level0", 0, 12, 0}, BootCase{"NegativeLevel", -3, 12, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelManager, BeyondLevelTenOpensAUniformPickOfTheWholeBuild) {
    constexpr int kScenes = 4;
    for (int level : {11, 57}) {
        std::set<int> seen;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            Boot boot(kScenes, level, seed);
            ASSERT_GE(boot.opened.size(), 2u);
            ASSERT_EQ(boot.opened[0], 0);
            const int chosen = boot.opened[1];
            ASSERT_GE(chosen, 0);
            ASSERT_LT(chosen, kScenes);
            // Index 0 is the boot scene: its duplicate sequencer chooses nothing a second time.
            EXPECT_EQ(boot.opened.size(), 2u) << "seed " << seed;
            EXPECT_EQ(boot.sequencers().size(), 1u);
            seen.insert(chosen);
        }
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "level " << level;
    }
}

TEST(LevelManager, AReopenedBootSceneLeavesTheFirstSequencerInCharge) {
    Boot boot(12, 3);
    ASSERT_EQ(boot.scenes().activeBuildIndex(), 2);
    LevelManager* first = boot.sequencers().at(0);
    const pa::Ref<pa::Component> firstRef(first);

    // A game's button opens the boot scene again, this time with a saved level that would choose
    // another scene if the new sequencer acted.
    Progress(boot.tw().world()).SetLevel(6);
    ASSERT_TRUE(boot.scenes().LoadScene(0));
    boot.tw().Frames(10);

    EXPECT_EQ(boot.opened, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(boot.scenes().activeBuildIndex(), 0);
    ASSERT_TRUE(firstRef);
    const auto sequencers = boot.sequencers();
    ASSERT_EQ(sequencers.size(), 1u);
    EXPECT_EQ(sequencers[0], first);
    // The duplicate's object went with it.
    EXPECT_EQ(boot.tw()->FindObject("Level Manager"), &first->object());
}

TEST(LevelManager, TwoSequencersInOneSceneKeepExactlyOne) {
    Boot boot(12, 5, 1, "scenes/TwoSequencers.json");
    EXPECT_EQ(boot.opened, (std::vector<int>{0, 4})) << boot.tw().LogText();
    EXPECT_EQ(boot.sequencers().size(), 1u);
}

TEST(LevelManager, LogsWhenTheSavedLevelHasNoSceneInTheBuild) {
    Boot shortBuild(3, 8);
    EXPECT_TRUE(shortBuild.tw()->log().Contains("level 8 has no scene at build index 7"))
        << shortBuild.tw().LogText();
    Boot fullBuild(12, 8);
    EXPECT_FALSE(fullBuild.tw()->log().Contains("has no scene")) << fullBuild.tw().LogText();
}

} // namespace
