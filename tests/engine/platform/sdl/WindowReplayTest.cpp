// The windowed program's loop in a real (offscreen) window, fed with SDL's own events while the
// frames come at an uneven pace: what it records replays headless to the same world, and the
// size it draws at is the surface's across a full-screen switch.
#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/WindowedProgram.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "tests/support/TestFolder.h"
#include "tests/window/WindowFixture.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace pa {
namespace {

using WindowReplay = test::WindowFixture;

app::Options Parse(const std::vector<std::string>& args) {
    std::string error;
    auto options = app::ParseCommandLine(args, error);
    EXPECT_TRUE(options) << error;
    return options.value_or(app::Options{});
}

nlohmann::json Load(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The window plays its music through an object of its own, which headless runs never make.
nlohmann::json WithoutMusic(nlohmann::json dump) {
    for (auto& scene : dump["scenes"]) {
        auto& objects = scene["objects"];
        for (auto it = objects.begin(); it != objects.end();)
            it = (*it)["name"] == "Music" ? objects.erase(it) : it + 1;
    }
    return dump;
}

void Push(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

TEST_F(WindowReplay, ASessionDrawnAtAnUnevenPaceReplaysHeadlessToTheSameWorld) {
    test::TestFolder folder;
    constexpr int kSteps = 240;
    const std::string game = "brick-classic";
    const auto options = Parse({"--game", game, "--seed", "7", "--prefs", ":memory:", "--record",
                                folder.File("session.txt"), "--dump", folder.File("window.json"),
                                "--log", folder.File("window.log"), "--fps", "0"});
    app::WindowedLoop loop(options, *m_platform, std::move(m_window));
    ASSERT_EQ(loop.Open(), 0);

    // Frames as short as 1 ms and as long as 45 ms, while the player sweeps the mouse across the
    // screen with the button held part of the way.
    const int pauses[] = {1, 3, 45, 2, 9, 30, 1, 17, 4, 22};
    int drawn = 0;
    int multiStep = 0;
    int noStep = 0;
    while (loop.world().time().frameCount < kSteps) {
        const auto before = loop.world().time().frameCount;
        const int x = 40 + (drawn * 7) % 460;
        const int y = 700 - (drawn * 3) % 300;
        Push(SDL_MOUSEMOTION, x, y);
        if (drawn % 40 == 5) Push(SDL_MOUSEBUTTONDOWN, x, y);
        if (drawn % 40 == 25) Push(SDL_MOUSEBUTTONUP, x, y);
        ASSERT_TRUE(loop.Frame());
        ASSERT_EQ(loop.build(), game);
        const auto stepped = loop.world().time().frameCount - before;
        multiStep += stepped > 1 ? 1 : 0;
        noStep += stepped == 0 ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauses[drawn % 10]));
        ++drawn;
    }
    const auto steps = loop.world().time().frameCount;
    ASSERT_TRUE(loop.Finish());
    // The premise: drawn frames and world steps did not line up one to one.
    EXPECT_GT(multiStep, 0);
    EXPECT_GT(noStep, 0);

    const std::string seconds = std::to_string(static_cast<double>(steps) / 60.0);
    ASSERT_EQ(app::RunHeadless(Parse({"--headless", "--game", game, "--seed", "7", "--input",
                                      folder.File("session.txt"), "--seconds", seconds, "--dump",
                                      folder.File("replay.json")})),
              0);
    ASSERT_EQ(app::RunHeadless(Parse({"--headless", "--game", game, "--seed", "7", "--seconds",
                                      seconds, "--dump", folder.File("untouched.json")})),
              0);
    const auto window = WithoutMusic(Load(folder.File("window.json")));
    const auto replay = Load(folder.File("replay.json"));
    EXPECT_EQ(window["frame"], steps);
    EXPECT_EQ(window["frame"], replay["frame"]);
    EXPECT_TRUE(window == replay) << "the replay's world differs from the window's";
    // The input mattered: the same run without it ends elsewhere.
    EXPECT_FALSE(window == Load(folder.File("untouched.json")));
}

TEST_F(WindowReplay, AHiddenWindowNeitherStepsNorDrawsAndResumesWithoutABurst) {
    test::TestFolder folder;
    const auto options = Parse({"--game", "brick-classic", "--prefs", ":memory:", "--log",
                                folder.File("hidden.log"), "--fps", "0"});
    auto* sdl = dynamic_cast<SdlWindow*>(m_window.get());
    ASSERT_NE(sdl, nullptr);
    app::WindowedLoop loop(options, *m_platform, std::move(m_window));
    ASSERT_EQ(loop.Open(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(loop.lastDrawn());
    SDL_Window* handle = SDL_GL_GetCurrentWindow();
    ASSERT_NE(handle, nullptr);
    SDL_HideWindow(handle);
    ASSERT_FALSE(loop.window().visible());
    const auto before = loop.world().time().frameCount;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(loop.Frame()); // waits a little for events each time
        EXPECT_FALSE(loop.lastDrawn());
    }
    EXPECT_EQ(loop.world().time().frameCount, before);
    SDL_ShowWindow(handle);
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(loop.lastDrawn());
    // The hidden half second is not caught up.
    EXPECT_LE(loop.lastSteps(), 1);
}

TEST_F(WindowReplay, AFullScreenSwitchDrawsAndPointsAtTheSurfacesOwnSize) {
    test::TestFolder folder;
    const auto options = Parse({"--game", "brick-classic", "--prefs", ":memory:", "--log",
                                folder.File("fullscreen.log"), "--fps", "0"});
    app::WindowedLoop loop(options, *m_platform, std::move(m_window));
    ASSERT_EQ(loop.Open(), 0);
    Window& window = loop.window();
    EGLint surfaceWidth = 0;
    EGLint surfaceHeight = 0;
    const auto surface = [&] {
        eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_WIDTH,
                        &surfaceWidth);
        eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_HEIGHT,
                        &surfaceHeight);
    };
    for (int i = 0; i < 2; ++i) {
        // F11 through SDL's queue, as a player presses it; SDL then reports the display's size
        // while the surface keeps its own.
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&press);
        for (int frame = 0; frame < 4; ++frame) {
            ASSERT_TRUE(loop.Frame());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(window.fullscreen(), i == 0);
        surface();
        ASSERT_GT(surfaceWidth, 0);
        EXPECT_EQ(window.drawableWidth(), surfaceWidth);
        EXPECT_EQ(window.drawableHeight(), surfaceHeight);
        const Input& input = loop.world().Service<Input>();
        EXPECT_EQ(input.screenWidth(), surfaceWidth);
        EXPECT_EQ(input.screenHeight(), surfaceHeight);
        // A click at the window's top right corner lands at the surface's top right pixel.
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = window.width() - 1;
        move.motion.y = 0;
        SDL_PushEvent(&move);
        ASSERT_TRUE(loop.Frame());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(loop.Frame());
        EXPECT_NEAR(input.mousePosition().x, surfaceWidth - 1, 1.0f);
        EXPECT_NEAR(input.mousePosition().y, surfaceHeight - 1, 1.0f);
    }
}

} // namespace
} // namespace pa
