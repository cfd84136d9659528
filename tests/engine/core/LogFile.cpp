// A log file that two worlds write at once (the program opens the next build's world, appending,
// while the last one still runs).
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace pa {
namespace {

TEST(LogFile, AStartedFileKeepsTheLinesOfAnotherLogAppendingToIt) {
    const auto path =
        std::filesystem::temp_directory_path() / ("pa-log-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << "an old run\n";
    {
        Log first, second;
        ASSERT_TRUE(first.ToFile(path.string()));
        first.Info("first 1");
        ASSERT_TRUE(second.ToFile(path.string(), true));
        second.Info("second 1");
        first.Error("first 2");
        second.Info("second 2");
    }
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "first 1\nsecond 1\nerror: first 2\nsecond 2\n");
    std::filesystem::remove(path);
}

} // namespace
} // namespace pa
