// `arcade edit` in a real (offscreen) window: the editor opens a scene, draws its panels over the
// paused scene and writes the window's picture; a scene that cannot be loaded opens nothing.
#include "app/CommandLine.h"
#include "app/editor/EditorProgram.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "tests/support/TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace pa::app {
namespace {

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        if (!m_platform->OpenWindow(WindowOptions{}, error))
            GTEST_SKIP() << "no window can be opened here: " << error;
    }
    std::unique_ptr<Platform> m_platform = CreatePlatform();
};

TEST_F(EditorWindow, OpensTheSceneAndPicturesItsPanels) {
    const test::TestFolder folder;
    const auto png = folder / "editor-window.png";
    std::string error;
    auto options =
        ParseCommandLine({"edit", "--game", "prototypes", "--scene", "Ground", "--select", "Ground",
                          "--size", "640x480", "--screenshot", png.string()},
                         error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(RunEditor(*options, *m_platform), 0);

    Bitmap picture;
    ASSERT_TRUE(Bitmap::Load(png, picture, error)) << error;
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    // Panels, the floor's two materials and the background: many colours, not one clear colour.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.height; y += 7) {
        for (int x = 0; x < picture.width; x += 7)
            colours.insert(picture.Pixel(x, y));
    }
    EXPECT_GT(colours.size(), 20u);
}

TEST_F(EditorWindow, ASceneThatCannotBeOpenedOpensNoWindow) {
    const test::TestFolder folder;
    const std::string never = folder.File("never.png");
    std::string error;
    auto options = ParseCommandLine({"edit", "--game", "prototypes", "--scene", "Nowhere"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(RunEditor(*options, *m_platform), 2) << "a missing scene, as --help says";
    options = ParseCommandLine(
        {"edit", "--game", "prototypes", "--select", "Nobody", "--screenshot", never}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(RunEditor(*options, *m_platform), 2);
    EXPECT_FALSE(std::filesystem::exists(never));
}

} // namespace
} // namespace pa::app
