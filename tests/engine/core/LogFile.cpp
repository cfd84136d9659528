// A log file that several logs write at once: the program opens the next build's world,
// appending, while the last one still runs, and a second program may start on the same file.
#include "engine/core/Log.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace pa {
namespace {

using test::ReadBytes;

TEST(LogFile, NoLogEverClearsTheLinesOfAnotherWritingTheSameFile) {
    const test::TestFolder folder;
    const auto path = folder / "arcade.log";
    const std::string mark = "[" + std::to_string(::getpid()) + "] ";
    std::ofstream(path) << "an old run\n";
    {
        Log first, second, third;
        // The first starts afresh: nobody else writes the file, the old run goes.
        ASSERT_TRUE(first.ToFile(path.string()));
        first.Info("first 1");
        // The next world of the program appends; a second program starting afresh while the
        // first still writes must not clear it either (each file open stands for a program).
        ASSERT_TRUE(second.ToFile(path.string(), true));
        second.Info("second 1");
        ASSERT_TRUE(third.ToFile(path.string()));
        third.Warn("third 1");
        first.Error("first 2");
        second.Info("second 2");
    }
    EXPECT_EQ(ReadBytes(path), mark + "first 1\n" + mark + "second 1\n" + mark +
                                   "warning: third 1\n" + mark + "error: first 2\n" + mark +
                                   "second 2\n");
    {
        // Once every writer has gone, a fresh start clears the file again.
        Log next;
        ASSERT_TRUE(next.ToFile(path.string()));
        next.Info("next");
    }
    EXPECT_EQ(ReadBytes(path), mark + "next\n");
}

} // namespace
} // namespace pa
