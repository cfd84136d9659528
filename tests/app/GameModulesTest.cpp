// The game modules: the shipped list matches the build files, every game with a bot plays each of
// its builds with it, a run asking a bot of a game without one fails plainly, and a module list
// that does not match its build files is told place by place.
#include "app/GameModules.h"

#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "games/brick/bot/BrickBot.h"
#include "games/dotbattle/bot/DotBattleBot.h"
#include "tests/engine/storage/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <typeinfo>

namespace pa::app {
namespace {

using games::GameModule;

// The factory builds a new bot on every call and hands it over to the caller, so one module entry
// can serve several builds without them sharing a bot's state.
games::BotFactory BrickBotFactory() {
    return [] { return std::make_unique<Brick::BrickBot>(); };
}

games::BotFactory DotBattleBotFactory() {
    return [] { return std::make_unique<Mathc3::DotBattleBot>(); };
}

// ModuleListErrors is called without a list here, so it checks the shipped modules against the
// shipped build files. Comparing with an empty vector, rather than asking for emptiness, makes a
// failure print the messages themselves.
TEST(GameModules, TheShippedModulesOwnEveryShownBuildOnceAndEachOwnedBuildExists) {
    World w;
    EXPECT_EQ(ModuleListErrors(w.Service<AssetDatabase>()), std::vector<std::string>{});
    // Every module is named after the folder that declares it.
    for (const GameModule& module : GameModules())
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PA_SOURCE_DIR) / "games" /
                                            module.name / "Module.cpp"))
            << module.name;
}

TEST(GameModules, EachGameWithABotPlaysEveryOneOfItsBuildsWithIt) {
    struct Case {
        const char* build;
        const std::type_info* bot; // nullptr: no bot
    };
    // The table spells out the expected bot for each build id instead of deriving it from the
    // modules, so a module that loses its bot fails here.
    const Case cases[] = {
        {"brick-classic", &typeid(Brick::BrickBot)},
        {"brick-pixel", &typeid(Brick::BrickBot)},
        {"dotbattle", &typeid(Mathc3::DotBattleBot)},
        {"dotbattle-push", &typeid(Mathc3::DotBattleBot)},
        {"sandbox", nullptr},
        {"hub", nullptr},
        {"brick", nullptr}, // the start of a game's build ids is no build
        {"no-such-game", nullptr},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Bot> bot = MakeBot(c.build);
        if (!c.bot) {
            EXPECT_EQ(bot, nullptr) << c.build;
            continue;
        }
        // This has to stop the test on null, because the next line dereferences the bot.
        ASSERT_NE(bot, nullptr) << c.build;
        // Applied to the object, typeid gives the class that was really built, not the Bot
        // interface that the pointer names.
        EXPECT_EQ(typeid(*bot), *c.bot) << c.build;
    }
}

TEST(GameModules, ABuildsOwnBotTakesThePlaceOfItsGamesAndIdsThatShareAStartKeepTheirOwn) {
    // The four ids all begin with "brick" but belong to three modules, so a lookup by prefix
    // instead of by whole id would pick a wrong owner.
    const std::vector<GameModule> modules{
        {.name = "walls",
         .builds = {"brick", "brick-pixel"},
         .bot = BrickBotFactory(),
         .buildBots = {{"brick-pixel", DotBattleBotFactory()}}},
        {.name = "yard", .builds = {"brick-yard"}},
        {.name = "fights", .builds = {"bricks"}, .bot = DotBattleBotFactory()},
    };
    // The bot dies when the lambda returns, but its type_info lasts as long as the program, so the
    // returned pointer stays valid.
    const auto botOf = [&](const std::string& id) -> const std::type_info* {
        const std::unique_ptr<Bot> bot = MakeBot(id, modules);
        return bot ? &typeid(*bot) : nullptr;
    };
    EXPECT_EQ(botOf("brick"), &typeid(Brick::BrickBot));
    // The walls module has a BrickBot for its builds, and its buildBots entry for this id wins
    // over it.
    EXPECT_EQ(botOf("brick-pixel"), &typeid(Mathc3::DotBattleBot));
    EXPECT_EQ(botOf("brick-yard"), nullptr);
    EXPECT_EQ(botOf("bricks"), &typeid(Mathc3::DotBattleBot));
    EXPECT_EQ(ModuleOfBuild("brick-yard", modules), &modules[1]);
    // "brick-" begins two of the listed ids and equals none, so it has no owner.
    EXPECT_EQ(ModuleOfBuild("brick-", modules), nullptr);
}

TEST(GameModules, ABotAskedOfAGameWithoutOneIsAUsageError) {
    struct Case {
        const char* game;
        const char* said;
    };
    // A known game without a bot and an unknown game get different messages, but both end the run
    // with code 2.
    const Case cases[] = {
        {"sandbox", "arcade: game \"sandbox\" has no bot"},
        {"hub", "arcade: game \"hub\" has no bot"},
        {"no-such-game", "no game \"no-such-game\""},
    };
    for (const Case& c : cases) {
        Options o;
        o.headless = true;
        o.bot = true;
        o.game = c.game;
        o.seconds = 0.05f;
        // The capture starts anew for each case and ends where the text is fetched below, so one
        // case's message cannot satisfy the next.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunHeadless(o), 2) << c.game;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.said), std::string::npos) << c.game;
    }
}

TEST(GameModules, AListThatDoesNotMatchTheBuildFilesIsToldPlaceByPlace) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "builds");
    std::filesystem::create_directories(dir / "scenes");
    for (const char* scene : {"scenes/a.json", "scenes/b.json", "scenes/m.json"})
        std::ofstream(dir / scene) << R"({"objects": []})";
    std::ofstream(dir / "builds/a.json") << R"({"scenes": ["scenes/a.json"]})";
    std::ofstream(dir / "builds/b.json") << R"({"scenes": ["scenes/b.json"]})";
    std::ofstream(dir / "builds/menu.json") << R"({"hidden": true, "scenes": ["scenes/m.json"]})";
    // The JSON breaks off in the middle of its list. The file still counts as a shown build, so
    // the cases below expect it to need an owner just as "a" and "b" do.
    std::ofstream(dir / "builds/broken.json") << R"({"scenes": [)";
    World w;
    // From here on the database reads the temporary folder, so the expected messages depend on the
    // four build files above and not on the shipped ones.
    w.Service<AssetDatabase>().SetRoot(dir.Path());

    struct Case {
        const char* what;
        std::vector<GameModule> modules;
        std::vector<std::string> errors;
    };
    // An empty error list means that the modules match. The vectors are compared whole, so the
    // order of the messages counts as well as their text. In the third case "z" owns the hidden
    // "menu" without an error: hidden builds need no owner but may have one.
    const std::vector<Case> cases{
        {"each shown build once, the hidden one by none",
         {{.name = "x", .builds = {"a", "broken"}}, {.name = "y", .builds = {"b"}}},
         {}},
        {"shown builds nobody owns, a broken one among them",
         {{.name = "x", .builds = {"a"}}},
         {"assets/builds/b.json: no game module owns this build (list it in a game's Module.cpp)",
          "assets/builds/broken.json: no game module owns this build (list it in a game's "
          "Module.cpp)"}},
        {"a build owned twice",
         {{.name = "x", .builds = {"a", "b", "broken"}},
          {.name = "y", .builds = {"b"}},
          {.name = "z", .builds = {"b", "menu"}}},
         {"assets/builds/b.json: owned by more than one module (x, y, z)"}},
        {"a build without its file and a bot for a build of another module",
         {{.name = "x",
           .builds = {"a", "b", "broken", "c"},
           .buildBots = {{"menu", BrickBotFactory()}}}},
         {"games/x/Module.cpp: build \"c\" has no file assets/builds/c.json",
          "games/x/Module.cpp: a bot for build \"menu\", which the module does not own"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModuleListErrors(w.Service<AssetDatabase>(), c.modules), c.errors) << c.what;
}

} // namespace
} // namespace pa::app
