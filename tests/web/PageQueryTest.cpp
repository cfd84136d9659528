// The page's query read as the program's command line.
#include "app/web/page/PageQuery.h"

#include <gtest/gtest.h>

namespace pa::app {
namespace {

using Args = std::vector<std::string>;

TEST(PageQuery, KnownKeysBecomeOptionsAndOthersAreNamed) {
    std::vector<std::string> ignored;
    EXPECT_EQ(ArgumentsOfQuery("?game=dotbattle&bot=1&seed=1", ignored),
              (Args{"--game", "dotbattle", "--bot", "--seed", "1"}));
    EXPECT_TRUE(ignored.empty());
    EXPECT_EQ(ArgumentsOfQuery("?bot=0&scene=Level%202&&fps=30&log=1&x", ignored),
              (Args{"--scene", "Level 2"}));
    EXPECT_EQ(ignored, (Args{"fps", "x"}));
    ignored.clear();
    EXPECT_TRUE(ArgumentsOfQuery("", ignored).empty());
    EXPECT_TRUE(ArgumentsOfQuery("?", ignored).empty());
    // A broken escape stays as written; a value may be empty (the command line then refuses it).
    EXPECT_EQ(ArgumentsOfQuery("game=a%2&seed=", ignored), (Args{"--game", "a%2", "--seed", ""}));
    EXPECT_EQ(ArgumentsOfQuery("game=brick+classic%2Dx", ignored),
              (Args{"--game", "brick classic-x"}));
    EXPECT_TRUE(ignored.empty());
}

} // namespace
} // namespace pa::app
