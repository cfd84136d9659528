// The Progress store: its five keys and defaults, persistence across worlds on one store file,
// increments that read the stored value rather than a copy, and the level kept per build of the
// collection (with the shared level of an older store as every build's start).
#include "games/common/Progress.h"

#include "engine/assets/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

// No store file is opened and nothing is written first, so each getter has to supply its own
// default; the level counts from 1, not 0.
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
    // Also becomes the last part of the test's name, where GoogleTest accepts only letters, digits
    // and underscores, and no two cases may share one.
    const char* name;
    std::function<void(Progress&)> write;
    std::function<std::string(const Progress&)> read;
    // Held as text so that one case type serves both the integer keys and the scene name; the
    // integer readers convert with std::to_string.
    std::string expected;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as KeyCase.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyPersistence : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyPersistence, SurvivesARestartOnTheSameStoreFile) {
    const KeyCase& c = GetParam();
    // Declared before the worlds, so it is destroyed after them and the folder outlives every
    // store opened in it.
    pa::test::TempDir dir;
    const auto file = dir / "preferences.db";
    {
        // The block ends this world before the second one opens the file, so the value read
        // afterwards can only have come from the file.
        pa::test::TestWorld first;
        first->Service<pa::PreferenceStore>().OpenFile(file);
        Progress progress(first.world());
        c.write(progress);
        // Reading back in the same world first tells a write that failed from a value that was
        // lost in the restart.
        EXPECT_EQ(c.read(progress), c.expected);
    }
    pa::test::TestWorld second;
    second->Service<pa::PreferenceStore>().OpenFile(file);
    EXPECT_EQ(c.read(Progress(second.world())), c.expected);
}

// Every expected value differs from its key's default, so a lost write cannot pass as a stored
// one: level 1 becomes 2, both switches go from 1 to 0, and Level1 becomes Level7.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPersistence,
    ::testing::Values(KeyCase{"Level", [](Progress& p) { p.AddLevel(1); },
                              [](const Progress& p) { return std::to_string(p.Level()); }, "2"},
                      KeyCase{"Coins",
                              [](Progress& p) {
                                  // Two additions show that the second builds on the first: 0 +
                                  // 100 = 100, then 100 + 20 = 120.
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

// Writes through Progress and reads the store directly by literal key, which pins the names
// themselves. The fallback of -1 keeps a missing key apart from a stored 0, as with Sound.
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

// Two worlds hold the same file open at once and take turns. Coins go 0, 100 (A), 120 (B), 220
// (A); a Progress that kept its own copy would give 20 in B and 200 in A's second turn. The level
// climbs 1, 2, 3 in the same way.
TEST(Progress, IncrementsReadTheStoreNotACopy) {
    pa::test::TempDir dir;
    const auto file = dir / "preferences.db";
    pa::test::TestWorld a;
    pa::test::TestWorld b;
    a->Service<pa::PreferenceStore>().OpenFile(file);
    b->Service<pa::PreferenceStore>().OpenFile(file);
    Progress inA(a.world());
    Progress inB(b.world());

    // Reading before the first addition gives A the chance to keep a stale 0, which the later sums
    // would expose.
    EXPECT_EQ(inA.Coins(), 0);
    EXPECT_EQ(inA.AddCoins(100), 100);
    EXPECT_EQ(inB.AddCoins(20), 120);
    EXPECT_EQ(inA.AddCoins(100), 220);
    EXPECT_EQ(inA.AddLevel(1), 2);
    EXPECT_EQ(inB.AddLevel(1), 3);
    EXPECT_EQ(inA.Level(), 3);
}

// A world running build id on the store file, as the program opens one build after another.
std::unique_ptr<pa::test::TestWorld> RunningBuild(const std::filesystem::path& file,
                                                  const std::string& id) {
    // Returned by pointer so that the caller decides when the world ends; a test closes one build
    // by letting the pointer go out of scope before it opens the next.
    auto tw = std::make_unique<pa::test::TestWorld>();
    (*tw)->Service<pa::PreferenceStore>().OpenFile(file);
    // Only the id is filled in, as it is what Progress puts before the level and scene keys, for
    // example brick-pixel/Level.
    pa::BuildList build;
    build.id = id;
    (*tw)->Service<pa::SceneManager>().SetBuild(build);
    return tw;
}

// Level and scene name belong to the build, while coins and switches are common to all builds on
// the file. The first build leaves values of both kinds behind, and the second must see just the
// common ones.
TEST(Progress, EachBuildClimbsItsOwnLevelsOnOneStoreFile) {
    pa::test::TempDir dir;
    const auto file = dir / "preferences.db";
    {
        auto pixel = RunningBuild(file, "brick-pixel");
        Progress progress(pixel->world());
        // Six steps from the default level 1 lead to level 7.
        for (int i = 0; i < 6; ++i)
            progress.AddLevel(1);
        progress.AddCoins(100);
        progress.SetSound(0);
        progress.SetSceneName("Level4");
        EXPECT_EQ(progress.Level(), 7);
    }
    auto push = RunningBuild(file, "dotbattle-push");
    Progress progress(push->world());
    EXPECT_EQ(progress.Level(), 1) << "a game starts at its own first level";
    EXPECT_EQ(progress.SceneName(), "Level1");
    EXPECT_EQ(progress.Coins(), 100) << "one wallet";
    EXPECT_EQ(progress.Sound(), 0) << "one set of switches";
    EXPECT_EQ(progress.AddLevel(1), 2);
    // Naming a build in the constructor overrides the one the world runs, so the first build's
    // values can be read while dotbattle-push is open.
    EXPECT_EQ(Progress(push->world(), "brick-pixel").Level(), 7);
    EXPECT_EQ(Progress(push->world(), "brick-pixel").SceneName(), "Level4");

    auto& store = push->world().Service<pa::PreferenceStore>();
    EXPECT_EQ(store.GetInt("brick-pixel/Level", -1), 7);
    EXPECT_EQ(store.GetInt("dotbattle-push/Level", -1), 2);
    EXPECT_FALSE(store.prefs().HasKey("Level")) << "no build writes the shared level";
}

TEST(Progress, AStoreWrittenBeforeGivesItsLevelToBuildsWithoutOne) {
    pa::test::TempDir dir;
    const auto file = dir / "preferences.db";
    {
        // Plays the older store by writing the unprefixed keys directly, without Progress, so no
        // build has a level of its own yet.
        pa::test::TestWorld before;
        auto& store = before->Service<pa::PreferenceStore>();
        store.OpenFile(file);
        store.SetInt("Level", 7);
        store.SetInt("Coins", 340);
        store.SetInt("Music", 0);
        store.SetString("SceneName", "Level3");
    }
    auto pixel = RunningBuild(file, "brick-pixel");
    Progress progress(pixel->world());
    EXPECT_EQ(progress.Level(), 7);
    EXPECT_EQ(progress.SceneName(), "Level3");
    EXPECT_EQ(progress.Coins(), 340);
    EXPECT_EQ(progress.Music(), 0);
    // The sum starts from the shared 7, but the 8 is stored under the build's own key; the last
    // check of this test finds the shared level still at 7.
    EXPECT_EQ(progress.AddLevel(1), 8);

    // Another build still starts from the old level; the pixel wall's climb is its own.
    EXPECT_EQ(Progress(pixel->world(), "dotbattle").Level(), 7);
    EXPECT_EQ(Progress(pixel->world(), "dotbattle").AddLevel(1), 8);
    EXPECT_EQ(Progress(pixel->world(), "dotbattle-push").Level(), 7);
    EXPECT_EQ(pixel->world().Service<pa::PreferenceStore>().GetInt("Level", -1), 7);
}

} // namespace

namespace {

// A damaged or hand-edited store holds values no game writes; each is read as the nearest value
// in its range, with one warning line however often it is read, and an increment starts there.
TEST(Progress, StoredValuesOutsideTheirRangeAreReadClampedWithOneWarning) {
    // One stored value, what the getter must make of it, and what an increment must then return.
    struct Case {
        const char* key;
        int stored;
        int read;
        int afterAdd; // after adding one level or 100 coins
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit in an int
    // before the minus applies. At the top, 2147483647 is read as 2147483646, and adding a level
    // stays there instead of overflowing.
    const Case cases[] = {
        {"Level", -2147483647 - 1, 1, 2},
        {"Level", 0, 1, 2},
        {"Level", 2147483647, 2147483646, 2147483646},
        {"Coins", -5, 0, 100},
        {"Coins", -2147483647 - 1, 0, 100},
    };
    // Each case gets a fresh world, so its log holds no warning from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        pa::test::TestWorld tw;
        auto& store = tw->Service<pa::PreferenceStore>();
        store.SetInt(c.key, c.stored);
        Progress progress(tw.world(), "");
        // Compared as std::string, since == on two char pointers would compare addresses, not
        // text.
        const bool level = std::string(c.key) == "Level";
        const auto read = [&] { return level ? progress.Level() : progress.Coins(); };
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read(), c.read);
        // Each log line containing "outside" adds 1, so three reads that each warned would give 3.
        int warnings = 0;
        for (const auto& line : tw->log().lines())
            warnings += line.text.find("outside") != std::string::npos;
        EXPECT_EQ(warnings, 1) << tw.LogText();
        // The sum starts from the clamped value: stored coins of -5 count as 0 and give 100, not
        // 95.
        EXPECT_EQ(level ? progress.AddLevel(1) : progress.AddCoins(100), c.afterAdd);
        EXPECT_EQ(read(), c.afterAdd);
    }
}

} // namespace
