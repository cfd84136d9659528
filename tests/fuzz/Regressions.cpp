// Every input a fuzzer once crashed on, kept under tests/fuzz/regressions/<feed>/, runs through
// its loader again; each must be refused cleanly.
#include "fuzz/Feeds.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace pa::fuzz {
namespace {

TEST(FuzzRegressions, EveryKeptInputIsHandledByItsLoader) {
    const auto root = std::filesystem::path(PA_SOURCE_DIR) / "tests/fuzz/regressions";
    for (const auto& folder : std::filesystem::directory_iterator(root)) {
        const std::string feed = folder.path().filename().string();
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().string());
            std::ifstream in(file.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            EXPECT_TRUE(Feed(feed, bytes.str())) << "no feed called " << feed;
        }
    }
}

} // namespace
} // namespace pa::fuzz
