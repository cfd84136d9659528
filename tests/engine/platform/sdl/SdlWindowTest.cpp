// The SDL window's event source, fed through SDL's own queue.
#include "engine/platform/sdl/SdlWindow.h"

#include "tests/window/WindowFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace pa {
namespace {

using SdlWindowTest = test::WindowFixture;

TEST_F(SdlWindowTest, F11FromTheQueueTogglesFullScreen) {
    ASSERT_NE(dynamic_cast<SdlWindow*>(m_window.get()), nullptr);
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&press);
    std::vector<InputEvent> events;
    m_window->PollEvents(events);
    EXPECT_TRUE(m_window->fullscreen());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().key, Key::F11); // still passed on to the program
    m_window->ToggleFullscreen();
    EXPECT_FALSE(m_window->fullscreen());
}

} // namespace
} // namespace pa
