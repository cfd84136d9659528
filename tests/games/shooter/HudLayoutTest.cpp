// The shooter's HUD on every screen shape, before the start and in play with enemies on the
// lane: no element overlaps another, leaves the screen or covers the ball or an enemy.
#include "tests/support/HudLayout.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "tests/games/shooter/ShooterKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace shooter_test {
namespace {

// The ball's and the enemies' layers; the lane's floor and rails lie under everything.
constexpr int kBallLayer = 13;
constexpr int kEnemyLayer = 14;

void ExpectSoundOnEveryScreen(pa::World& world, const std::string& when) {
    pa::test::HudLayoutOptions options;
    options.interactive = [](const pa::Collider& c) {
        const int layer = c.object().layer();
        return layer == kBallLayer || layer == kEnemyLayer;
    };
    for (const pa::test::ScreenShape& screen : pa::test::HudScreens())
        EXPECT_THAT(pa::test::HudLayoutProblems(world, screen.size, options), ::testing::IsEmpty())
            << screen.name << " " << when;
}

TEST(ShooterHudLayout, FitsEveryScreenBeforeTheStartAndInPlay) {
    Lane lane(1, true);
    ExpectSoundOnEveryScreen(lane.world(), "before the start");
    lane.world().Service<pa::Input>().SetScreenSize(540, 960);
    ASSERT_TRUE(lane.RunUntil([&] { return lane.gm()->enemies().size() >= 3; }, 20.0f));
    ExpectSoundOnEveryScreen(lane.world(), "in play");
}

} // namespace
} // namespace shooter_test
