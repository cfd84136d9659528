// A window whose store refuses a write (as on a full disk) plays on and tells the player once:
// its title says that progress cannot be saved, for the rest of the run and the next game too.
#include "app/CommandLine.h"
#include "app/WindowedProgram.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "games/common/AppRequests.h"
#include "games/common/Progress.h"
#include "tests/support/TestFolder.h"
#include "tests/window/WindowFixture.h"

#include <SDL.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace pa {
namespace {

using UnsavedProgress = test::WindowFixture;

std::string Title() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window != nullptr ? SDL_GetWindowTitle(window) : "";
}

// Lets no file of this process grow past the size of growing while it lives, so the store's next
// commit is refused as on a full disk (the window's log stays far smaller and goes on).
class FullDisk {
public:
    explicit FullDisk(const std::filesystem::path& growing) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN); // a refused growth is an error, not the end
        struct stat info {};
        ::stat(growing.c_str(), &info);
        const rlimit full{static_cast<rlim_t>(info.st_size), m_before.rlim_max};
        m_full = setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    bool full() const { return m_full; }

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_full = false;
};

TEST_F(UnsavedProgress, TheWindowTellsOnceThatProgressCannotBeSavedAndPlaysOn) {
    test::TestFolder folder;
    const auto store = folder / "prefs.db";
    const auto log = folder.File("window.log");
    std::string error;
    const auto options = app::ParseCommandLine(
        {"--game", "towers", "--prefs", store.string(), "--log", log, "--fps", "0"}, error);
    ASSERT_TRUE(options) << error;
    app::WindowedLoop loop(*options, *m_platform, std::move(m_window));
    ASSERT_EQ(loop.Open(), 0);
    ASSERT_TRUE(loop.Frame());
    EXPECT_EQ(Title().find("cannot be saved"), std::string::npos) << Title();
    {
        FullDisk disk(store.string() + "-wal");
        ASSERT_TRUE(disk.full());
        EXPECT_EQ(Progress(loop.world()).AddCoins(100), 100) << "the game reads what it paid";
        ASSERT_TRUE(loop.Frame());
        EXPECT_NE(Title().find("progress cannot be saved"), std::string::npos) << Title();
        ASSERT_TRUE(loop.Frame());
    }
    // The next game's window still says so; the log said it once.
    loop.world().Service<games::AppRequests>().OpenBuild("shooter");
    for (int frame = 0; frame < 200 && loop.build() != "shooter"; ++frame) {
        ASSERT_TRUE(loop.Frame());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(loop.build(), "shooter");
    EXPECT_NE(Title().find("progress cannot be saved"), std::string::npos) << Title();
    // Room again: the queued write lands and the run ends well.
    EXPECT_EQ(loop.world().Service<PreferenceStore>().writes().Flush(std::chrono::seconds(5)), 0u);
    EXPECT_TRUE(loop.Finish());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    int told = 0;
    for (std::string line; std::getline(text, line);)
        told += line.find("progress cannot be saved") != std::string::npos;
    EXPECT_EQ(told, 1) << text.str();
}

} // namespace
} // namespace pa
