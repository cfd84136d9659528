// The shooter on every screen shape, before the start and in play with enemies on the lane: the
// camera frames the lane for the shape (rails in sight, the lane across much of the width), and
// no HUD element overlaps another, leaves the screen or covers the ball or an enemy.
#include "tests/support/HudLayout.h"

#include "engine/input/Camera.h"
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
// The outer edges of the lane's rails, from behind the player to the lane's far end.
constexpr float kRailX = 3.3f;
constexpr float kRailTop = 0.15f;
constexpr float kBehindPlayer = -1.5f;
constexpr float kLaneEnd = 19.0f;
// The finish line's ends and the spawn point, with an enemy's height above it.
constexpr float kFinishX = 3.0f;
constexpr float kFinishZ = 1.5f;
constexpr float kSpawnZ = 15.0f;
constexpr float kEnemyHeight = 1.9f;
// Share of the screen's width the finish line spans at least, on any shape.
constexpr float kLeastFinishWidth = 0.35f;

// The screens checked: the shared shapes and the two the game is looked at on.
std::vector<pa::test::ScreenShape> Screens() {
    std::vector<pa::test::ScreenShape> screens = pa::test::HudScreens();
    screens.push_back({"960x540", {960, 540}});
    screens.push_back({"540x960", {540, 960}});
    return screens;
}

// Turns the screen to a shape and lets the camera frame the lane for it.
void TurnTo(Lane& lane, pa::Vec2 size) {
    lane.world().Service<pa::Input>().SetScreenSize(static_cast<int>(size.x),
                                                    static_cast<int>(size.y));
    lane.Frame();
}

void ExpectSoundOnEveryScreen(Lane& lane, const std::string& when) {
    pa::test::HudLayoutOptions options;
    options.interactive = [](const pa::Collider& c) {
        const int layer = c.object().layer();
        return layer == kBallLayer || layer == kEnemyLayer;
    };
    for (const pa::test::ScreenShape& screen : Screens()) {
        TurnTo(lane, screen.size);
        EXPECT_THAT(pa::test::HudLayoutProblems(lane.world(), screen.size, options),
                    ::testing::IsEmpty())
            << screen.name << " " << when;
    }
}

TEST(ShooterHudLayout, FitsEveryScreenBeforeTheStartAndInPlay) {
    Lane lane(1, true);
    ExpectSoundOnEveryScreen(lane, "before the start");
    TurnTo(lane, {540, 960});
    ASSERT_TRUE(lane.RunUntil([&] { return lane.gm()->enemies().size() >= 3; }, 20.0f));
    ExpectSoundOnEveryScreen(lane, "in play");
}

TEST(ShooterHudLayout, TheCameraFramesTheWholeLaneAcrossMuchOfEveryScreen) {
    Lane lane(1, false);
    for (const pa::test::ScreenShape& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        TurnTo(lane, screen.size);
        const pa::Camera& camera = *pa::Camera::Main(lane.world());
        auto onScreen = [&](pa::Vec3 at, const char* what) {
            const pa::Vec3 p = camera.WorldToScreenPoint(at);
            EXPECT_GT(p.z, 0.0f) << what;
            EXPECT_TRUE(p.x >= 0.0f && p.x <= screen.size.x && p.y >= 0.0f && p.y <= screen.size.y)
                << what << " at " << p.x << ", " << p.y;
        };
        for (const float side : {-1.0f, 1.0f}) {
            onScreen({side * kRailX, kRailTop, kBehindPlayer}, "a rail behind the player");
            onScreen({side * kRailX, kRailTop, kLaneEnd}, "a rail at the lane's end");
        }
        onScreen({0.0f, kEnemyHeight, kSpawnZ}, "the head of an enemy at the spawn");
        const float finish = camera.WorldToScreenPoint({kFinishX, 0.0f, kFinishZ}).x -
                             camera.WorldToScreenPoint({-kFinishX, 0.0f, kFinishZ}).x;
        EXPECT_GE(finish / screen.size.x, kLeastFinishWidth) << "the lane fills the width";
    }
}

} // namespace
} // namespace shooter_test
