// The Progress store: its five keys and defaults, persistence across worlds on one store file, and
// increments that read the stored value rather than a copy.
#include "games/common/Progress.h"

#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

TEST(Progress, AFirstRunReadsTheDefaults) {
    pa::test::TestWorld tw;
    const Progress progress(tw.world());
    EXPECT_EQ(progress.Level(), 1);
    EXPECT_EQ(progress.Coins(), 0);
    EXPECT_EQ(progress.Sound(), 1);
    EXPECT_EQ(progress.Music(), 1);
    EXPECT_EQ(progress.SceneName(), "Level1");
}

// One key written through Progress in one world and read back as stored in another.
struct KeyCase {
    const char* name;
    std::function<void(Progress&)> write;
    std::function<std::string(const Progress&)> read;
    std::string expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyPersistence : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyPersistence, SurvivesARestartOnTheSameStoreFile) {
    const KeyCase& c = GetParam();
    pa::test::TempDir dir;
    const auto file = dir / "preferences.db";
    {
        pa::test::TestWorld first;
        first->Service<pa::PreferenceStore>().OpenFile(file);
        Progress progress(first.world());
        c.write(progress);
        EXPECT_EQ(c.read(progress), c.expected);
    }
    pa::test::TestWorld second;
    second->Service<pa::PreferenceStore>().OpenFile(file);
    EXPECT_EQ(c.read(Progress(second.world())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPersistence,
    ::testing::Values(KeyCase{"Level", [](Progress& p) { p.AddLevel(1); },
                              [](const Progress& p) { return std::to_string(p.Level()); }, "2"},
                      KeyCase{"Coins",
                              [](Progress& p) {
                                  p.AddCoins(100);
                                  p.AddCoins(20);
                              },
                              [](const Progress& p) { return std::to_string(p.Coins()); }, "120"},
                      KeyCase{"Sound", [](Progress& p) { p.SetSound(0); },
                              [](const Progress& p) { return std::to_string(p.Sound()); }, "0"},
                      KeyCase{"Music", [](Progress& p) { p.SetMusic(0); },
                              [](const Progress& p) { return std::to_string(p.Music()); }, "0"},
                      KeyCase{"SceneName", [](Progress& p) { p.SetSceneName("Level7"); },
                              [](const Progress& p) { return p.SceneName(); }, "Level7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Progress, KeysAreTheSharedNamesInTheStore) {
    pa::test::TestWorld tw;
    Progress progress(tw.world());
    progress.SetLevel(4);
    progress.SetCoins(300);
    progress.SetSound(0);
    progress.SetMusic(5);
    progress.SetSceneName("Level3");
    auto& store = tw->Service<pa::PreferenceStore>();
    EXPECT_EQ(store.GetInt("Level", -1), 4);
    EXPECT_EQ(store.GetInt("Coins", -1), 300);
    EXPECT_EQ(store.GetInt("Sound", -1), 0);
    EXPECT_EQ(store.GetInt("Music", -1), 5);
    EXPECT_EQ(store.GetString("SceneName", ""), "Level3");
}

TEST(Progress, IncrementsReadTheStoreNotACopy) {
    pa::test::TempDir dir;
    const auto file = dir / "preferences.db";
    pa::test::TestWorld a;
    pa::test::TestWorld b;
    a->Service<pa::PreferenceStore>().OpenFile(file);
    b->Service<pa::PreferenceStore>().OpenFile(file);
    Progress inA(a.world());
    Progress inB(b.world());

    EXPECT_EQ(inA.Coins(), 0);
    EXPECT_EQ(inA.AddCoins(100), 100);
    EXPECT_EQ(inB.AddCoins(20), 120);
    EXPECT_EQ(inA.AddCoins(100), 220);
    EXPECT_EQ(inA.AddLevel(1), 2);
    EXPECT_EQ(inB.AddLevel(1), 3);
    EXPECT_EQ(inA.Level(), 3);
}

} // namespace
