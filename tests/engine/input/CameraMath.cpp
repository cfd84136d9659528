// The camera's screen and world conversions, its matrices, and the choice of the main camera.
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace pa {
namespace {

// Runs each parameterised test twice, the bool choosing orthographic or perspective projection. A
// test builds its camera with MakeCamera, turns screen points into world points and checks them
// against the reverse conversion, the ray, the matrices and plain trigonometry. Expected numbers
// rest on a 540 by 960 screen until one test resizes it through Input. The choice of the main
// camera is tested apart, without the fixture.
class CameraTest : public ::testing::TestWithParam<bool> {
protected:
    // The camera sits off the origin and is turned about three axes, so a swapped axis or sign
    // shows in the results. Orthographic size and field of view are both set; the mode decides
    // which one counts.
    Camera& MakeCamera() {
        SceneObject& o = w->CreateObject("camera");
        o.transform().SetPosition({1, 8, -6});
        o.transform().SetEulerAngles({50, 20, 5});
        Camera& c = o.AddComponent<Camera>();
        c.SetOrthographic(GetParam());
        c.SetOrthographicSize(4.0f);
        c.SetFieldOfView(60.0f);
        return c;
    }
    test::TestWorld w;
};

TEST_P(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    Camera& cam = MakeCamera();
    // The z of a screen point is a depth in world units, while x and y are pixels.
    for (const Vec3 screen :
         {Vec3(270, 480, 10), Vec3(0, 0, 3), Vec3(540, 960, 25), Vec3(100, 900, 0.5f)}) {
        const Vec3 world = cam.ScreenToWorldPoint(screen);
        const Vec3 back = cam.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(back.z, screen.z, 1e-4f);
        // The depth is measured along the camera's axis.
        EXPECT_NEAR(glm::dot(world - cam.transform().position(), cam.transform().forward()),
                    screen.z, 1e-4f);
        // The ray through the point passes through the world point.
        const Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
        // The cross product with a unit vector has the length of the point's distance from the
        // ray's line, so zero means the point is on it. The unit length checked next is what makes
        // this a distance.
        const Vec3 toPoint = world - ray.origin;
        EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane, not at the camera's position.
        EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin).z, cam.nearClip(), 1e-4f);
    }
    // The screen centre looks straight ahead; the top edge is the half view height up.
    const Vec3 centre = cam.ScreenToWorldPoint({270, 480, 10});
    EXPECT_LT(
        glm::length(centre - (cam.transform().position() + cam.transform().forward() * 10.0f)),
        1e-4f);
    const Vec3 top = cam.ScreenToWorldPoint({270, 960, 10});
    // Orthographic half height is the size, 4, at any depth. In perspective it grows with depth:
    // half of 60 degrees at depth 10 gives 10 * tan(30) = 5.77.
    const float halfHeight = GetParam() ? 4.0f : 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(glm::dot(top - centre, cam.transform().up()), halfHeight, 1e-4f);
    const Vec3 right = cam.ScreenToWorldPoint({540, 480, 10});
    // Half width is half height times the aspect: 4 * 0.5625 = 2.25 in the orthographic case.
    EXPECT_NEAR(glm::dot(right - centre, cam.transform().right()), halfHeight * 540.0f / 960.0f,
                1e-4f);
}

TEST_P(CameraTest, MatricesAgreeWithTheScreenConversion) {
    Camera& cam = MakeCamera();
    const Mat4 clipFromWorld = cam.ProjectionMatrix() * cam.ViewMatrix();
    for (const Vec3 screen : {Vec3(270, 480, 10), Vec3(30, 700, 2), Vec3(500, 20, 40)}) {
        const Vec4 clip = clipFromWorld * Vec4(cam.ScreenToWorldPoint(screen), 1.0f);
        const Vec3 ndc = Vec3(clip) / clip.w;
        // Maps -1..1 to pixels: ndc.x = 0 gives 0.5 * 540 = 270.
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * 540.0f, screen.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * 960.0f, screen.y, 1e-2f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    auto depth = [&](float d) {
        const Vec4 clip = clipFromWorld * Vec4(cam.ScreenToWorldPoint({270, 480, d}), 1.0f);
        return clip.z / clip.w;
    };
    // Clip depth runs from -1 at the near plane to 1 at the far plane, the OpenGL range.
    EXPECT_NEAR(depth(cam.nearClip()), -1.0f, 1e-4f);
    EXPECT_NEAR(depth(cam.farClip()), 1.0f, 1e-3f);
}

TEST_P(CameraTest, TheAspectFollowsTheScreen) {
    Camera& cam = MakeCamera();
    EXPECT_NEAR(cam.aspect(), 540.0f / 960.0f, 1e-6f);
    // The camera is not told of the change; it has to pick up the new size from Input.
    w->Service<Input>().SetScreenSize(1920, 1080);
    EXPECT_NEAR(cam.aspect(), 1920.0f / 1080.0f, 1e-6f);
    const Vec3 p = cam.ScreenToWorldPoint({1920, 540, 5});
    EXPECT_NEAR(cam.WorldToScreenPoint(p).x, 1920.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? "Orthographic" : "Perspective";
                         });

TEST(MainCameraTest, FlaggedMainOrElseTheFirstEnabledOnAnActiveObject) {
    test::TestWorld w;
    EXPECT_EQ(Camera::Main(w.world()), nullptr);
    Camera& a = w->CreateObject("a").AddComponent<Camera>();
    Camera& b = w->CreateObject("b").AddComponent<Camera>();
    // With no camera flagged as main, the one created first wins.
    EXPECT_EQ(Camera::Main(w.world()), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(w.world()), &b);
    a.SetEnabled(true);
    b.SetMain(true);
    EXPECT_EQ(Camera::Main(w.world()), &b);
    // b keeps its main flag, but an inactive object takes it out of the choice.
    b.object().SetActive(false);
    EXPECT_EQ(Camera::Main(w.world()), &a);
    // With a gone and b still inactive, there is no candidate left.
    w->DestroyImmediate(a.object());
    EXPECT_EQ(Camera::Main(w.world()), nullptr);
}

} // namespace
} // namespace pa
