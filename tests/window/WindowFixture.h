#pragma once

#include "engine/platform/Platform.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace pa::test {

/// A real window of the default size for each test, opened through the platform the program is
/// built for. Without a display server it opens on SDL's offscreen driver; where no window can be
/// opened at all the test is skipped.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        m_window = m_platform->OpenWindow(WindowOptions{}, error);
        if (!m_window) GTEST_SKIP() << "no window can be opened here: " << error;
    }

    std::unique_ptr<Platform> m_platform = CreatePlatform();
    std::unique_ptr<Window> m_window;
};

} // namespace pa::test
