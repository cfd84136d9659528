// The registered bot plays both walls headless, through input alone, level after level.
#include "app/GameModules.h"
#include "engine/assets/SceneManager.h"
#include "games/brick/GMPixel.h"
#include "tests/games/brick/BrickPlay.h"

#include <gtest/gtest.h>

namespace Brick::test {
namespace {

// The bot acts before each frame, so its input is seen by the frame that follows. 60 seconds come
// to about 3600 frames. A failed ASSERT leaves only this helper, and the calling test goes on to
// its own checks.
void RunBot(BrickPlay& play, const std::string& build, float seconds) {
    auto bot = pa::app::MakeBot(build);
    ASSERT_NE(bot, nullptr);
    for (int i = 0; i < static_cast<int>(seconds / BrickPlay::kFrame); ++i) {
        bot->BeforeFrame(play.world());
        play.Frame();
    }
}

bool NoErrors(pa::World& w) {
    for (const auto& l : w.log().lines()) {
        if (l.level == pa::Log::Level::Error) return false;
    }
    return true;
}

TEST(BrickBot, ClimbsThePixelLevelsOneAfterAnother) {
    BrickPlay play("brick-pixel");
    RunBot(play, "brick-pixel", 60.0f);
    EXPECT_GE(play.StoredLevel(), 4) << play.LogText();
    // Levels count from 1 and build indices from 0. With level 4 stored, the open scene is index 3
    // and three levels have been finished, so all three numbers must move together.
    EXPECT_EQ(play.world().Service<pa::SceneManager>().activeBuildIndex(), play.StoredLevel() - 1);
    EXPECT_EQ(play.LogCount("Full Finish"), play.StoredLevel() - 1);
    EXPECT_TRUE(NoErrors(play.world())) << play.LogText();
}

TEST(BrickBot, RoofsOneHouseAfterAnother) {
    BrickPlay play("brick-classic");
    RunBot(play, "brick-classic", 60.0f);
    EXPECT_GE(play.LogCount("Full Finish"), 2) << play.LogText();
    EXPECT_GE(play.world().Service<pa::SceneManager>().activeBuildIndex(), 2);
    EXPECT_TRUE(NoErrors(play.world())) << play.LogText();
}

} // namespace
} // namespace Brick::test
