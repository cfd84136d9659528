// A window that switches from game to game opens each game's world beside the last one's, on
// one store file, while another program reads the file between switches: the process keeps its
// locks on the file, so the other program never deletes the live write-ahead log, and every coin
// paid in any world is in the file for it to read.
#include "app/CommandLine.h"
#include "app/WindowedProgram.h"
#include "engine/core/World.h"
#include "games/common/AppRequests.h"
#include "games/common/Progress.h"
#include "tests/support/StorePeer.h"
#include "tests/support/TestFolder.h"
#include "tests/window/WindowFixture.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace pa {
namespace {

using StoreAcrossBuilds = test::WindowFixture;

TEST_F(StoreAcrossBuilds, TenSwitchesWithAnotherProgramReadingBetweenLoseNothing) {
    test::TestFolder folder;
    const auto store = folder / "prefs.db";
    std::string error;
    const auto options = app::ParseCommandLine({"--game", "towers", "--prefs", store.string(),
                                                "--log", folder.File("window.log"), "--fps", "0"},
                                               error);
    ASSERT_TRUE(options) << error;
    app::WindowedLoop loop(*options, *m_platform, std::move(m_window));
    ASSERT_EQ(loop.Open(), 0);
    const char* builds[] = {"shooter", "towers", "hub", "dotbattle", "runner"};
    int paid = 0;
    for (int i = 0; i < 10; ++i) {
        const std::string next = builds[i % 5];
        SCOPED_TRACE("switch " + std::to_string(i + 1) + " to " + next);
        loop.world().Service<games::AppRequests>().OpenBuild(next);
        // The request is read between the world's steps, which come as real time passes.
        for (int frame = 0; frame < 200 && loop.build() != next; ++frame) {
            ASSERT_TRUE(loop.Frame());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(loop.build(), next);
        Progress(loop.world()).AddCoins(10);
        paid += 10;
        // Another program comes and goes: it finds every coin in the file.
        EXPECT_EQ(test::PeerGet(store, Progress::kCoinsKey.data()), paid);
        EXPECT_TRUE(std::filesystem::exists(store.string() + "-wal"));
        EXPECT_TRUE(test::HoldsLock(store)) << "this process dropped its locks on the store";
        ASSERT_TRUE(loop.Frame());
    }
    // The other program writes a key of its own while the window runs; the window's end keeps it.
    ASSERT_TRUE(test::PeerSet(store, "shooter/Level", 9));
    Progress(loop.world()).AddCoins(5);
    ASSERT_TRUE(loop.Finish());
    EXPECT_EQ(test::PeerGet(store, Progress::kCoinsKey.data()), paid + 5);
    EXPECT_EQ(test::PeerGet(store, "shooter/Level"), 9);
}

} // namespace
} // namespace pa
