// The platform as the windowed program uses it: a frame loop the platform runs, input polled,
// the world stepped and drawn into the window with the overlay, then a screenshot taken while the
// window's context is current.
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameOverlay.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderToPng.h"
#include "engine/render/RenderView.h"
#include "engine/render/Renderer.h"
#include "engine/visual/Light.h"
#include "engine/visual/MeshRenderer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWorld.h"
#include "tests/window/WindowFixture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace pa {
namespace {

using FrameLoop = test::WindowFixture;

// Runs a small world through the platform's frame loop, then proves by its pixels that a
// screenshot shows the state the last frame left. A red cube slides one step per callback while
// the renderer, then the overlay, draw into the window. Afterwards the screenshot is taken, the
// window's context is tested by drawing in it again, and the saved picture is sampled at the
// cube's last and first places.
constexpr int kFrames = 30;
constexpr float kStep = 0.1f; // how far the cube slides each frame
constexpr int kShotWidth = 64;
constexpr int kShotHeight = 48;

TEST_F(FrameLoop, RunsFramesThroughThePlatformAndTheScreenshotShowsTheLastOne) {
    test::TestWorld w;
    SceneObject& eye = w->CreateObject("camera");
    eye.transform().SetPosition({0, 0, -10});
    eye.transform().LookAt({0, 0, 0});
    eye.AddComponent<Camera>().SetClearColor({0.2f, 0.3f, 0.5f, 1});
    w->CreateObject("sun").AddComponent<Light>();
    Material red;
    red.SetColor({0.9f, 0.1f, 0.1f, 1});
    SceneObject& cube = w->CreateObject("cube");
    auto& mesh = cube.AddComponent<MeshRenderer>();
    mesh.SetMesh(MeshShape::Cube);
    mesh.SetMaterial(&red);
    // 30 frames of 0.1 put the start at x = -3, so frame n draws the cube at -3 + 0.1n and frame
    // 30 leaves it at the origin.
    const Vec3 start{-kFrames * kStep, 0, 0};
    cube.transform().SetPosition(start);

    Renderer renderer;
    ASSERT_TRUE(renderer.ready()) << renderer.error();
    FrameOverlay overlay(*m_window);
    ASSERT_TRUE(overlay.ready()) << overlay.error();
    overlay.SetVisible(true);
    w->Service<Input>().SetScreenSize(m_window->drawableWidth(), m_window->drawableHeight());

    int frames = 0;
    std::vector<InputEvent> events;
    const double begun = m_platform->Seconds();
    // The callback's result decides whether the loop goes on: frame 30 is drawn and swapped before
    // it returns false, so the count ends at exactly 30.
    m_platform->RunFrames([&] {
        events.clear();
        m_window->PollEvents(events);
        for (const InputEvent& e : events)
            if (!overlay.HandleEvent(e)) w->Service<Input>().Feed(e);
        ++frames;
        cube.transform().SetPosition(start + Vec3(frames * kStep, 0, 0));
        w.Frame();
        renderer.Render(w.world(), m_window->drawableWidth(), m_window->drawableHeight());
        overlay.Draw();
        m_window->SwapBuffers();
        return frames < kFrames;
    });
    EXPECT_EQ(frames, kFrames);
    EXPECT_EQ(w->time().frameCount, kFrames);
    EXPECT_GE(m_platform->Seconds(), begun);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The window's context is current, so the screenshot draws in it and leaves it current.
    ASSERT_TRUE(m_platform->HasCurrentContext());
    test::TestFolder scratch;
    const std::string path = scratch.File("frame-loop.png");
    ASSERT_TRUE(RenderToPng(w.world(), kShotWidth, kShotHeight, path, *m_platform)) << w.LogText();
    // Framebuffer 0 is the window's own, so the clear and the read test that surface and not a
    // target left bound by the screenshot. The pixel starts at zero, so a read that does nothing
    // fails the check.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255) << "the window's context no longer draws";

    Bitmap shot;
    std::string error;
    ASSERT_TRUE(Bitmap::Load(path, shot, error)) << error;
    const RenderView view = RenderView::FromWorld(w.world());
    const auto colourAt = [&](Vec3 world) {
        const Vec3 p = view.WorldToPixel(world, kShotWidth, kShotHeight);
        // The row is flipped because the two sides count rows from opposite edges: in this 48-row
        // picture y = 10 becomes row 37. Red is in the top byte, then green, then blue.
        const std::uint32_t c =
            shot.Pixel(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y));
        return std::array<int, 3>{static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 255),
                                  static_cast<int>((c >> 8) & 255)};
    };
    const auto now = colourAt({0, 0, 0}); // where the last frame left the cube
    // Light changes the material's brightness, so the channels are compared with each other
    // instead of with exact values.
    EXPECT_GT(now[0], 2 * now[1]) << now[0] << " " << now[1] << " " << now[2];
    EXPECT_GT(now[0], 2 * now[2]);
    const auto before = colourAt(start); // where it started: sky now
    // The camera's clear colour scaled to bytes is 51, 76.5 and 127.5; the tolerance of 2 covers
    // rounding.
    EXPECT_NEAR(before[0], 0.2 * 255, 2);
    EXPECT_NEAR(before[1], 0.3 * 255, 2);
    EXPECT_NEAR(before[2], 0.5 * 255, 2);
}

} // namespace
} // namespace pa
