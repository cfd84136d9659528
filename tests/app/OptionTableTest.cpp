// The command line is described once: the README's option table and --help are made from the
// table the parser reads, so neither can name an option the program does not take, or miss one.
#include "app/OptionTable.h"

#include "app/CommandLine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace pa::app {
namespace {

TEST(OptionTable, TheReadmeShowsTheTableTheParserReads) {
    std::ifstream file(std::filesystem::path(PA_SOURCE_DIR) / "README.md");
    ASSERT_TRUE(file);
    std::stringstream readme;
    readme << file.rdbuf();
    const std::string table = OptionTableMarkdown();
    EXPECT_NE(readme.str().find(table), std::string::npos)
        << "README.md's option table differs from the program's; it should read:\n"
        << table;
}

TEST(OptionTable, HelpListsEveryOptionAndTheParserTakesEachOne) {
    const std::string help = HelpText();
    for (const OptionInfo& option : OptionTable()) {
        SCOPED_TRACE(std::string(option.name));
        std::string usage(option.name);
        if (!option.value.empty()) usage += " " + std::string(option.value);
        EXPECT_NE(help.find("  " + usage), std::string::npos);
        // Each option parses where it belongs, and a value-taking one refuses a missing value.
        std::vector<std::string> args = {"edit", "--game", "towers", "--headless"};
        if (!option.editOnly) args = {"--game", "towers", "--headless", "--seconds", "1"};
        const std::string sample = option.name == "--size"      ? "320x480"
                                   : option.name == "--command" ? "Board:Generate"
                                   : option.value.empty()       ? ""
                                                                : "2";
        args.push_back(std::string(option.name));
        if (!sample.empty()) args.push_back(sample);
        std::string error;
        EXPECT_TRUE(ParseCommandLine(args, error)) << error;
        if (!option.value.empty()) {
            args.pop_back();
            EXPECT_FALSE(ParseCommandLine(args, error));
            EXPECT_EQ(error, "option " + std::string(option.name) + " needs a value");
        }
    }
    // An empty value is no value: --screenshot '' would open a window that never ends, --dump ''
    // would write nothing and say nothing.
    for (const OptionInfo& option : OptionTable()) {
        if (option.value.empty()) continue;
        std::vector<std::string> args = {"edit", "--game", "towers", "--headless"};
        if (!option.editOnly) args = {"--game", "towers", "--headless", "--seconds", "1"};
        args.push_back(std::string(option.name));
        args.push_back("");
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, error)) << option.name;
        EXPECT_EQ(error, "option " + std::string(option.name) + " needs a value, got an empty one");
    }
    // An editor option outside the editor is not an option at all.
    std::string error;
    EXPECT_FALSE(ParseCommandLine({"--save"}, error));
    EXPECT_EQ(error, "unknown option \"--save\" (see --help)");
}

} // namespace
} // namespace pa::app
