// The two spawning routines: their shared cap and the template shares.
#include "engine/core/Random.h"
#include "games/shooter/GM.h"
#include "tests/games/shooter/ShooterKit.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace shooter_test;
using Gustorb::GM;

// The draw at start-up and the count the routines obey are the same field, enemiesCount, so the
// test can check the random range first and then fix the number.
TEST(ShooterSpawn, BothRoutinesTogetherSpawnNoMoreThanTheCap) {
    auto tw = MakeWorld();
    nlohmann::json prefabs = nlohmann::json::array();
    for (const char* name : {"Grunt", "Runner", "Brute", "Tank", "Chief"})
        prefabs.push_back(std::string("templates/shooter/enemies/") + name + ".json");
    auto roots = Spawn(
        tw.world(),
        {{{"name", "Spawn"}, {"id", "spawn"}, {"position", {0, 0, 400}}},
         {{"name", "Game"},
          {"components",
           {{{"type", "Gustorb.GM"},
             {"fields", {{"m_enemyPrefabs", prefabs}, {"m_enemyGeneratePos", {"spawn"}}}}}}}}});
    GM* gm = roots[1]->GetComponent<GM>();
    tw.Frame();
    EXPECT_GE(gm->enemiesCount, GM::kMinEnemies);
    EXPECT_LT(gm->enemiesCount, GM::kMaxEnemies);
    // Replaces the drawn count with a known one, so the final size can be compared exactly instead
    // of with a range.
    gm->enemiesCount = 20;
    gm->M_ui_OnGameStartBtnClick();
    tw.RunFor(0.45f);
    EXPECT_TRUE(gm->enemies().empty()) << "both routines start with a wait";
    tw.RunFor(60.0f);
    ASSERT_EQ(gm->enemies().size(), 20u);
    int common = 0;
    for (const auto& enemy : gm->enemies()) {
        ASSERT_TRUE(enemy);
        // The comparison adds 0 or 1. The two bounds below need at least one Grunt and at least
        // one other enemy among the 20.
        common += enemy->object().name() == "Grunt";
        EXPECT_NEAR(enemy->transform().eulerAngles().y, 180.0f, 0.01f) << "facing the player";
    }
    EXPECT_GT(common, 0);
    EXPECT_LT(common, 20) << "the mixed routine spawned some of them";
}

TEST(ShooterSpawn, TemplatesAreDrawnFiftyTwentyTwentyFiveAndFivePercent) {
    // A fixed seed repeats the same draws in each run. With 200000 of them the standard deviation
    // of a 0.5 share is about 0.0011, so the tolerance of 0.005 leaves more than four deviations.
    pa::Random random(7);
    constexpr int kDraws = 200000;
    std::array<int, 5> counts{};
    for (int i = 0; i < kDraws; ++i)
        ++counts.at(static_cast<std::size_t>(GM::DrawEnemyIndex(random)));
    const std::array<double, 5> shares{0.5, 0.2, 0.2, 0.05, 0.05};
    for (std::size_t i = 0; i < shares.size(); ++i)
        EXPECT_NEAR(counts[i] / double(kDraws), shares[i], 0.005) << "template " << i;
}

} // namespace
