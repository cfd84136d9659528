// Camera follow: held x, frame-rate dependent smoothing, arc interpolation, lost targets; the view
// widened on screens narrower than the framed one.
#include "games/brick/CamController.h"

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace Brick {
namespace {

// Members are initialised in the order they are declared. The world must stay first, because the
// references below point to objects that it creates and owns.
struct Follow : ::testing::Test {
    pa::test::TestWorld w;
    pa::SceneObject& rig = w->CreateObject("Rig");
    CamController& cam = rig.AddComponent<CamController>();
    pa::SceneObject& target = w->CreateObject("Target");
};

// The target stands at x 7, yet the rig settles at the held x of 0. The other axes are target plus
// offset: y 1 + 2 = 3 and z 0 - 6 = -6.
TEST_F(Follow, HeldXConvergesWhateverTheTargetsX) {
    cam.SetOffset({0.0f, 2.0f, -6.0f});
    rig.transform().SetPosition({5.0f, 5.0f, -5.0f});
    target.transform().SetPosition({7.0f, 1.0f, 0.0f});
    cam.SetTarget(&target);
    w.RunFor(4.0f);
    const pa::Vec3 p = rig.transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-3f);
    EXPECT_NEAR(p.z, -6.0f, 1e-3f);
}

TEST_F(Follow, ALongFrameJumpsStraightToTheDesiredPlace) {
    cam.SetOffset({1.0f, 1.0f, -3.0f});
    cam.SetTargetPosX(2.5f);
    EXPECT_FLOAT_EQ(cam.moveX(), 2.0f);
    target.transform().SetPosition({4.0f, 0.0f, 1.0f});
    cam.SetTarget(&target);
    rig.transform().SetPosition({-3.0f, 8.0f, 2.0f});
    // One step of 0.2 s, twelve normal frames long, must cover the whole way without overshooting.
    // The goal is x 2 from moveX rather than the target's 4, y 0 + 1 = 1 and z 1 - 3 = -2.
    w->Step(0.2f);
    const pa::Vec3 p = rig.transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, -2.0f, 1e-4f);
}

TEST_F(Follow, ArcInterpolationKeepsLengthsLinearAndHandlesOppositePoints) {
    // A twelfth of a quarter turn lies on the arc, not on the chord.
    const pa::Vec3 step = SlerpPosition({10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, 1.0f / 12.0f);
    // 90 / 12 = 7.5 degrees, so 10 cos 7.5 = 9.914 and 10 sin 7.5 = 1.305. The chord would give
    // 9.167 and 0.833.
    EXPECT_NEAR(step.x, 9.9144f, 1e-3f);
    EXPECT_NEAR(step.y, 1.3053f, 1e-3f);
    // The length runs evenly from 2 to 4, which makes 3 halfway, while the direction turns to 45
    // degrees, where x equals y.
    const pa::Vec3 mid = SlerpPosition({2.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, 0.5f);
    EXPECT_NEAR(glm::length(mid), 3.0f, 1e-5f);
    EXPECT_NEAR(mid.x, mid.y, 1e-5f);
    // Opposite points do not say which way to turn, so only the kept length and the zero x are
    // checked, not the side chosen.
    const pa::Vec3 turn = SlerpPosition({1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_NEAR(glm::length(turn), 1.0f, 1e-5f);
    EXPECT_NEAR(turn.x, 0.0f, 1e-5f);
    // The origin has no direction to turn from, so the result is the straight line: a quarter of 4
    // is 1.
    const pa::Vec3 fromOrigin = SlerpPosition({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, 0.25f);
    EXPECT_NEAR(fromOrigin.z, 1.0f, 1e-5f);
}

TEST_F(Follow, NoTargetOrADestroyedOneLeavesTheRigWhereItIs) {
    rig.transform().SetPosition({1.0f, 2.0f, 3.0f});
    w.Frames(5);
    cam.SetTarget(&target);
    // Destroyed before the camera has followed it for even one frame. The stored target must then
    // read as empty instead of pointing at a dead object.
    w->DestroyImmediate(target);
    w.Frames(5);
    const pa::Vec3 p = rig.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.z, 3.0f, 1e-3f);
    EXPECT_FALSE(cam.m_target);
}

// A case widens only if the screen is narrower than the frame. Equal aspects and a frame aspect of
// 0, which frames nothing, keep the 60 degrees.
TEST(FrameFit, ANarrowerScreenKeepsTheFramedWidthAndAWiderOneTheAuthoredView) {
    struct Case {
        float frameAspect;
        float aspect;
        bool widens;
    };
    for (const Case c :
         {Case{9.0f / 16.0f, 9.0f / 21.0f, true}, Case{9.0f / 16.0f, 3.0f / 4.0f, false},
          Case{9.0f / 16.0f, 9.0f / 16.0f, false}, Case{9.0f / 16.0f, 16.0f / 9.0f, false},
          Case{0.0f, 9.0f / 21.0f, false}}) {
        SCOPED_TRACE(std::to_string(c.frameAspect) + " on " + std::to_string(c.aspect));
        const float fov = CamController::FieldOfViewFor(60.0f, c.frameAspect, c.aspect);
        if (!c.widens) {
            EXPECT_FLOAT_EQ(fov, 60.0f);
            continue;
        }
        // For 9:21 against 9:16 this is tan 30 x 0.5625 / 0.4286 = 0.758, a field of view of about
        // 74.3 degrees.
        EXPECT_GT(fov, 60.0f);
        // The half width at unit distance is the framed screen's.
        EXPECT_NEAR(std::tan(glm::radians(fov) * 0.5f) * c.aspect,
                    std::tan(glm::radians(30.0f)) * c.frameAspect, 1e-5f);
    }
}

} // namespace
} // namespace Brick
