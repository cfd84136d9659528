/*
 * Checks a real window's size and GL context, then the frame-time overlay drawn into it. Frames
 * are cleared to pure green first, so a pixel read back tells whether the overlay touched that
 * spot.
 */
#include "engine/platform/Window.h"

#include "engine/platform/FrameOverlay.h"
#include "tests/window/WindowFixture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace pa {
namespace {

using WindowTest = test::WindowFixture;

TEST_F(WindowTest, OpensPortraitWithACurrentGles3Context) {
    EXPECT_EQ(m_window->width(), 540);
    EXPECT_EQ(m_window->height(), 960);
    // The drawable may hold more pixels than the window's nominal size on high-density displays.
    EXPECT_GE(m_window->drawableWidth(), 540);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current, and the string built below needs a real
    // pointer.
    ASSERT_NE(version, nullptr);
    // Searching back from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(std::string(version).rfind("OpenGL ES 3", 0), 0u) << version;
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    m_window->SwapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowTest, OverlayTogglesOnF3AndDrawsWithoutGlErrors) {
    FrameOverlay overlay(*m_window);
    ASSERT_TRUE(overlay.ready());
    EXPECT_FALSE(overlay.visible());
    overlay.HandleEvent({InputEvent::Kind::KeyDown, Key::F3});
    EXPECT_TRUE(overlay.visible());
    overlay.Record({16.0f, 4.0f, 2.0f, 8.0f});
    overlay.Record({18.0f, 6.0f, 2.0f, 10.0f});
    // Means of the two records: (16 + 18) / 2 = 17 and (8 + 10) / 2 = 9.
    FrameTimes avg = overlay.Average();
    EXPECT_FLOAT_EQ(avg.frame, 17.0f);
    EXPECT_FLOAT_EQ(avg.render, 9.0f);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    overlay.Draw(); // the first frame only lays the window out
    glClear(GL_COLOR_BUFFER_BIT);
    overlay.Draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The panel sits at the top left over a dimmed background: no longer pure green there.
    unsigned char pixel[4] = {};
    // GL counts rows from the bottom, so this is 20 pixels below the top edge.
    glReadPixels(20, m_window->drawableHeight() - 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_LT(pixel[1], 200);
    glReadPixels(m_window->drawableWidth() - 5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255); // far from the panel the frame is untouched
    // Only the press toggles; the release leaves the panel showing.
    overlay.HandleEvent({InputEvent::Kind::KeyUp, Key::F3});
    EXPECT_TRUE(overlay.visible());
    overlay.HandleEvent({InputEvent::Kind::KeyDown, Key::F3});
    EXPECT_FALSE(overlay.visible());
}

} // namespace
} // namespace pa
