// `arcade edit` on the command line: its options and one-line errors, and the headless form that
// runs editor commands on a scene and saves it (on a copy of the assets folder).
#include "app/CommandLine.h"
#include "app/editor/EditorProgram.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

TEST(EditCommandLine, OptionsAndOneLineErrors) {
    std::string error;
    auto o = pa::app::ParseCommandLine({"edit", "--headless", "--game", "prototypes", "--scene",
                                        "Ground", "--command", "Ground:Generate", "--command",
                                        "Ground/Tile:Paint", "--save"},
                                       error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->edit);
    EXPECT_EQ(o->commands, (std::vector<std::string>{"Ground:Generate", "Ground/Tile:Paint"}));
    EXPECT_TRUE(o->save);

    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"edit"}, "edit needs --game ID"},
        {{"edit", "--game", "prototypes", "--save"}, "add --headless"},
        {{"edit", "--game", "prototypes", "--save-as", "Ground2"}, "add --headless"},
        {{"edit", "--headless", "--game", "p", "--command", "Generate"}, "takes OBJECT:COMMAND"},
        {{"edit", "--headless", "--game", "p", "--command", "Ground:"}, "takes OBJECT:COMMAND"},
        {{"--game", "prototypes", "--command", "Ground:Paint"}, "unknown option \"--command\""},
        {{"--game", "prototypes", "edit"}, "unknown option \"edit\""},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_FALSE(pa::app::ParseCommandLine(args, error)) << message;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(EditCommandLine, HeadlessCommandsRunInOrderAndSaveOnlyWhenAllSucceed) {
    const pa::test::TestFolder folder;
    const fs::path root = folder / "assets";
    fs::copy(pa::AssetDatabase::DefaultRoot(), root, fs::copy_options::recursive);
    const fs::path scene = root / "scenes/prototypes/Ground.json";
    auto read = [&] { return pa::test::ReadBytes(scene); };
    const std::string shipped = read();
    auto run = [&](std::vector<std::string> args) {
        std::string error;
        args.insert(args.begin(), {"edit", "--headless", "--game", "prototypes", "--scene",
                                   "Ground", "--assets", root.string()});
        auto o = pa::app::ParseCommandLine(args, error);
        EXPECT_TRUE(o) << error;
        return o ? pa::app::RunEditHeadless(*o) : -1;
    };
    // Paint swaps the corner on every run of an even row count; an unknown step saves nothing.
    EXPECT_EQ(run({"--command", "Ground:Paint", "--command", "Ground:Explode", "--save"}), 1);
    EXPECT_EQ(read(), shipped);
    EXPECT_EQ(run({"--command", "Nobody:Paint", "--save"}), 1);
    // The shipped floor was laid out and painted by these commands: a fresh layout painted twice
    // (an even row count swaps the fields back) is the file byte for byte.
    EXPECT_EQ(run({"--command", "Ground:Generate", "--command", "Ground:Paint", "--command",
                   "Ground:Paint", "--save"}),
              0);
    EXPECT_EQ(read(), shipped);
    EXPECT_EQ(run({"--command", "Ground:Paint", "--save"}), 0);
    const auto doc = nlohmann::json::parse(read());
    EXPECT_EQ(doc["objects"][2]["children"][0]["fields"]["MeshRenderer"]["materials"][0],
              "data/prototypes/Dark.json")
        << "the corner takes the first material, which the shipped floor left exchanged";
}

// --help: a missing game or scene exits 2; a scene that exists but does not load exits 1.
TEST(EditCommandLine, AMissingGameOrSceneExitsTwoAndABrokenSceneOne) {
    const pa::test::TestFolder folder;
    const fs::path root = folder / "assets";
    fs::create_directories(root / "builds");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "builds/mini.json")
        << R"({"title": "Mini", "scenes": ["scenes/Broken.json"]})";
    std::ofstream(root / "scenes/Broken.json") << R"({"objects": [{"name": 3}]})";
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"--game", "nope"}, 2},
        {{"--game", "mini", "--scene", "Nowhere"}, 2},
        {{"--game", "mini", "--scene", "7"}, 2},
        {{"--game", "mini"}, 1},
    };
    for (const auto& [args, code] : cases) {
        std::vector<std::string> line{"edit", "--headless", "--assets", root.string()};
        line.insert(line.end(), args.begin(), args.end());
        std::string error;
        auto o = pa::app::ParseCommandLine(line, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(pa::app::RunEditHeadless(*o), code) << args.back();
    }
}

} // namespace
