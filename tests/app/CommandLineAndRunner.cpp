// The command line, the headless runner and the program-level store.
#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/WindowedProgram.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/WorldDump.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PreferenceStore.h"
#include "games/common/Progress.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sqlite3.h>
#include <stdlib.h>

namespace pa::app {
namespace {

// Passes the error text on whether or not parsing succeeded. Tests that expect success can leave
// the pointer out.
std::optional<Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = ParseCommandLine(args, e);
    if (error) *error = e;
    return o;
}

TEST(CommandLine, OptionsAndOneLineErrors) {
    // The lone "-" must be taken as the value of --log and not as the start of another option. The
    // scene stays text here, even when it is a number.
    auto o = Parse({"--headless", "--game", "sandbox", "--scene", "2", "--seconds", "1.5", "--seed",
                    "9", "--dump", "out.json", "--log", "-"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->game, "sandbox");
    EXPECT_EQ(o->scene, "2");
    EXPECT_FLOAT_EQ(*o->seconds, 1.5f);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_TRUE(Parse({"validate"})->validate);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The number cases go beyond plain text: "inf" and "NaN" are spellings that the standard float
    // parsers accept, and 1e30 fits in a float, yet each must be refused. A seed of -1 must not
    // wrap round to a huge unsigned number, and a size can be well formed and still be refused.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--headless", "--seconds", "1"}, "--headless needs --game ID"},
        {{"--headless", "--game", "x"}, "--headless needs --seconds S"},
        {{"--seconds", "soon"}, "--seconds takes a number of seconds"},
        {{"--seconds", "inf"}, "--seconds takes a number of seconds"},
        {{"--seconds", "1e30"}, "--seconds takes a number of seconds"},
        {{"--at", "NaN"}, "--at takes a number of seconds"},
        {{"--at", "-infinity"}, "--at takes a number of seconds"},
        {{"--seconds", "-1"}, "--seconds takes a number of seconds"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--game"}, "option --game needs a value"},
        {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error));
        // The expected text may be part of a longer message, but the message has to stay on one
        // line.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Compares whole dumps of the world, so a difference in any dumped value between two runs of one
// seed fails the test. The second half checks that an unknown game and an unknown scene both give
// code 2.
TEST(Session, SameSeedSameRunAndBadBuildsAreUsageErrors) {
    auto run = [](std::uint64_t seed) {
        Options o;
        o.headless = true;
        o.game = "sandbox";
        o.seed = seed;
        std::string error;
        int code = 0;
        auto s = Session::Open(o, error, code);
        EXPECT_TRUE(s) << error;
        // 150 steps of 1/60 s are 2.5 seconds of play.
        for (int i = 0; i < 150; ++i)
            s->world().Step(1.0f / 60.0f);
        return DumpWorld(s->world()).dump();
    };
    const std::string a = run(3);
    EXPECT_EQ(a, run(3));
    // Proves that the run got as far as having orbs; two dumps of a world where nothing happened
    // would be equal too.
    EXPECT_NE(a.find("Orb 5"), std::string::npos);

    Options bad;
    bad.headless = true;
    bad.game = "no-such-game";
    std::string error;
    int code = 0;
    EXPECT_FALSE(Session::Open(bad, error, code));
    EXPECT_EQ(code, 2);
    bad.game = "sandbox";
    bad.scene = "Nowhere";
    EXPECT_FALSE(Session::Open(bad, error, code));
    EXPECT_EQ(code, 2);
    EXPECT_NE(error.find("has no scene \"Nowhere\""), std::string::npos);
}

// Asks for the next scene of the build as soon as it starts.
struct OpensNextScene : Component {
    // Asking from Start puts the load inside the run, after the session has opened with a good
    // first scene. Index 1 is the second entry of the build's scene list.
    void Start() override { world().Service<SceneManager>().LoadScene(1); }
    static void Describe(TypeBuilder<OpensNextScene>&) {}
};

// The first scene is sound and the second is broken, so the failure comes from a load requested
// during the run. The exit code must still report it, both headless and for a screenshot.
TEST(Session, ARunWhoseSceneFailsToLoadDoesNotExitZero) {
    // The scene file names the component by this string, so the type has to be registered before
    // the file is read. The registry is global, so the registration outlasts this test.
    TypeRegistry::Global().AddComponent<OpensNextScene>("Test.OpensNextScene");
    const test::TestFolder folder;
    const auto& dir = folder.Path();
    std::filesystem::create_directories(dir / "builds");
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "builds/pair.json") << R"({"scenes": ["scenes/A.json", "scenes/B.json"]})";
    std::ofstream(dir / "scenes/A.json")
        << R"({"objects": [{"name": "Go", "components": [{"type": "Test.OpensNextScene"}]}]})";
    std::ofstream(dir / "scenes/B.json") << R"({"objects": [{"name": "B",)";
    Options o;
    o.headless = true;
    o.game = "pair";
    o.seconds = 0.1f;
    o.assets = dir.string();
    testing::internal::CaptureStderr();
    const int code = RunHeadless(o);
    const std::string said = testing::internal::GetCapturedStderr();
    // Code 1 stands for a run that failed, as opposed to code 2 for a request that could not be
    // accepted.
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("scenes/B.json:1:"), std::string::npos) << said;

    // A screenshot of the run fails the same way, before anything is drawn or written.
    Options shot = o;
    shot.headless = false;
    shot.screenshot = (dir / "shot.png").string();
    shot.at = 0.1f;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunScreenshot(shot, *CreatePlatform()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("scenes/B.json:1:"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(shot.screenshot));
    // So does a bot asked of a game that has none, as in a headless run.
    shot.bot = true;
    // scenes/B.json is still broken at this point, yet the result is 2 and not 1: the missing bot
    // is what gets reported.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunScreenshot(shot, *CreatePlatform()), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("has no bot"), std::string::npos);

    // Replaces the broken scene with a valid empty one. The same options now give 0, so the
    // earlier failure came from the scene alone.
    std::ofstream(dir / "scenes/B.json", std::ios::trunc) << R"({"objects": []})";
    EXPECT_EQ(RunHeadless(o), 0);
}

// Six scenes with one mistake apiece are checked in a single pass, so validation must go on after
// an error. No build lists them: being in the scenes folder is enough to be checked.
TEST(Session, ValidateReportsEveryBrokenSceneByFilePathAndField) {
    const test::TestFolder folder;
    const auto& dir = folder.Path();
    std::filesystem::create_directories(dir / "scenes");
    // Stays empty but has to exist, since a missing builds folder is an error of its own and would
    // upset the count of six.
    std::filesystem::create_directories(dir / "builds");
    struct Case {
        const char* file;
        const char* scene;
        // The start of the expected message. Some entries stop before the wording that lists
        // allowed values or limits, so those can change without touching the test.
        const char* message;
    };
    // A syntax or value mistake is located by its path inside the JSON, while an empty required
    // reference is located by object path and field, as in "Level/GM". 1e39 is a valid JSON number
    // but exceeds the largest float, about 3.4e38. In the last case the second "B" is the third
    // entry, hence index 2.
    const Case cases[] = {
        {"scenes/NoCamera.json",
         R"({"objects": [{"name": "Level", "children": [{"name": "GM",
              "components": [{"type": "Brick.GM"}]}]}]})",
         "scenes/NoCamera.json: object \"Level/GM\", Brick.GM.m_cam: is required but names "
         "nothing"},
        {"scenes/BadMesh.json",
         R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer",
              "fields": {"mesh": 99}}]}]})",
         "scenes/BadMesh.json: /objects/0/components/0/fields/mesh: unknown value 99 (allowed: "},
        {"scenes/FarAway.json", R"({"objects": [{"name": "Box", "position": [1e39, 0, 0]}]})",
         "scenes/FarAway.json: /objects/0/position/0: the number 1e+39 is beyond the range of a "
         "float"},
        // Fields that size what is made at load or every frame are bounded.
        {"scenes/Sparks.json",
         R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect",
              "fields": {"maxParticles": 1000000000}}]}]})",
         "scenes/Sparks.json: /objects/0/components/0/fields/maxParticles: "},
        {"scenes/Burst.json",
         R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect",
              "fields": {"burstCount": 50000}}]}]})",
         "scenes/Burst.json: /objects/0/components/0/fields/burstCount: "},
        // An instance's overrides of its template's structure are checked like its fields.
        {"scenes/Twice.json",
         R"({"objects": [{"template": "templates/Pair.json", "overrides": [
              {"path": "", "order": ["B", "A", "B"]}]}]})",
         "scenes/Twice.json: /objects/0/overrides/0/order/2: \"B\" is listed twice"},
    };
    // The template itself is valid, so the one error of scenes/Twice.json comes from its override.
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates/Pair.json")
        << R"({"name": "Pair", "children": [{"name": "A"}, {"name": "B"}]})";
    for (const Case& c : cases)
        std::ofstream(dir / c.file) << c.scene;
    Options o;
    o.assets = dir.string();
    testing::internal::CaptureStderr();
    const int code = Validate(o);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    for (const Case& c : cases)
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
    // One error per case: a second message for the same mistake, or one about the template, would
    // change the total.
    EXPECT_NE(said.find("6 errors"), std::string::npos) << said;
}

// A broken template that many scenes and a long chain of templates name is read once and
// reported once: one line per cause, not one per file that names it. An assets folder without
// builds is an error, not a clean pass.
TEST(Session, ValidateSaysEachCauseOnceAndAFolderWithoutBuildsFails) {
    test::TempDir dir;
    for (const char* folder : {"scenes", "templates", "builds"})
        std::filesystem::create_directories(dir.Path() / folder);
    // A value of 1,048,576 characters makes each reading of the template expensive, so reading it
    // again for every link and scene would cost a great deal.
    const std::string huge(1 << 20, 'x');
    std::ofstream(dir.Path() / "templates/Broken.json")
        << R"({"name": "Broken", "colour": ")" << huge << R"("})";
    constexpr int kChain = 300;
    // Link0 names the broken template and each later link names the one before it, so Link299
    // reaches it through the whole chain.
    for (int i = 0; i < kChain; ++i) {
        const std::string inner =
            i == 0 ? "templates/Broken.json" : "templates/Link" + std::to_string(i - 1) + ".json";
        std::ofstream(dir.Path() / ("templates/Link" + std::to_string(i) + ".json"))
            << R"({"name": "Link", "children": [{"template": ")" << inner << R"("}]})";
    }
    // All 40 scenes name the last link. The subtraction binds tighter than the stream operator, so
    // the name written is Link299.
    for (int i = 0; i < 40; ++i)
        std::ofstream(dir.Path() / ("scenes/S" + std::to_string(i) + ".json"))
            << R"({"objects": [{"template": "templates/Link)" << kChain - 1 << R"(.json"}]})";
    Options o;
    o.assets = dir.Path().string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Validate(o), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    // One line for the cause and one for the summary. The failure text is cut to 2000 characters
    // because the output could be huge if the check fails.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said.substr(0, 2000);
    EXPECT_NE(said.find("templates/Broken.json: /: unknown key \"colour\""), std::string::npos)
        << said.substr(0, 2000);
    // The colon and space before the 1 keep a count such as 41 from matching.
    EXPECT_NE(said.find(": 1 error"), std::string::npos) << said.substr(0, 2000);

    // The folder exists but has nothing in it, so the error is about the missing builds folder and
    // not about the assets path.
    test::TempDir empty;
    o.assets = empty.Path().string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Validate(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(": no builds folder"), std::string::npos);
}

TEST(Session, ALogThatCannotBeWrittenIsAUsageError) {
    // This Linux device accepts being opened and fails writes with "no space left". Systems
    // without it skip the test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Options o;
    o.headless = true;
    o.game = "sandbox";
    o.seconds = 0.05f;
    o.log = "/dev/full"; // opens, but every write fails as on a full disk
    std::string error;
    int code = 0;
    testing::internal::CaptureStderr();
    // Opening the file succeeds, so the session has to try a write before it can refuse. The run
    // is turned down before a step is taken.
    EXPECT_FALSE(Session::Open(o, error, code));
    // Ends the capture and drops the text. GoogleTest allows one stderr capture at a time, so each
    // has to be closed before another begins.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(error, "cannot write the log file /dev/full");
}

// Unlike an unwritable log, which is refused at opening with code 2, a failed dump makes the run
// itself fail with code 1.
TEST(Session, ADumpThatCannotBeWrittenFailsTheRun) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Options o;
    o.headless = true;
    o.game = "sandbox";
    o.seconds = 0.05f;
    o.dump = "/dev/full"; // opens, but every write fails as on a full disk
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write /dev/full"),
              std::string::npos);
}

// Two stores that cannot be used, a folder and a database marked with another version, must cost
// the player neither the run nor the file. The run ends with 0 after one warning.
TEST(Session, AStoreThatCannotBeUsedIsLeftAloneAndTheRunPlaysInMemory) {
    const test::TestFolder folder;
    const auto& dir = folder.Path();
    // A folder stands where the database file should be, so SQLite cannot open it.
    std::filesystem::create_directories(dir / "folder.db");
    {
        // The block closes the store before the file is opened again directly through SQLite.
        // Saving a value first makes it a real store with progress to lose.
        auto newer = Preferences::OpenFile(dir / "newer.db");
        newer.SetInt(Progress::kLevelKey, 7);
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "newer.db").c_str(), &raw), SQLITE_OK);
    // SQLite leaves user_version to the application. Setting it to 2 here is what makes the store
    // refuse an otherwise intact file.
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    for (const char* name : {"folder.db", "newer.db"}) {
        SCOPED_TRACE(name);
        Options o;
        o.headless = true;
        o.game = "sandbox";
        o.seconds = 0.05f;
        o.prefs = (dir / name).string();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunHeadless(o), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("arcade: preferences '" + o.prefs + "'"), std::string::npos) << err;
        EXPECT_NE(err.find("progress is kept in memory for this run"), std::string::npos) << err;
        // One line break means one warning: the problem is not reported again later in the run.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.db"));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    // The exact list also rules out backup copies and leftover journal files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder.db", "newer.db"})) << "nothing moved aside";
}

// Points the user's data folder at a test folder while it lives, and gives the old one back after,
// even when an assertion ends the test early.
class DataHome {
public:
    // The environment belongs to the whole process. Declare this after the test folder, so that
    // the variable is restored before the folder goes away.
    explicit DataHome(const std::filesystem::path& folder) {
        // The text is copied before setenv runs, because the pointer from getenv may no longer be
        // valid afterwards.
        if (const char* before = std::getenv("XDG_DATA_HOME")) m_saved = before;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    // A copy would restore the variable a second time, possibly while another object still needs
    // its own value.
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;
    ~DataHome() {
        if (m_saved)
            ::setenv("XDG_DATA_HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

private:
    // Empty means the variable was not set before. That differs from being set to an empty text,
    // and the destructor then removes it.
    std::optional<std::string> m_saved;
};

// A windowed build's diagnostics ("Spawned Orb" of the sandbox) reach its log file, never the
// terminal.
TEST(Session, AWindowedRunLogsToItsFileNotTheTerminal) {
    test::TempDir dir;
    const DataHome home(dir.Path());
    Options o;
    o.game = "sandbox";
    // A store in memory has no folder to put a log beside, so the log goes to the user's data
    // folder, which is the test's own here.
    o.prefs = ":memory:";
    std::string error;
    int code = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // The session ends with this block, before the output is collected and the log is read, so
        // whatever it writes while closing is covered too.
        auto session = Session::Open(o, error, code);
        ASSERT_TRUE(session) << error;
        // 240 steps of 1/60 s are 4 seconds, long enough for the sandbox to spawn an orb.
        for (int i = 0; i < 240; ++i)
            session->world().Step(1.0f / 60.0f);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    const std::string logged = test::ReadBytes(dir.Path() / "pocket-arcade" / "arcade.log");
    EXPECT_NE(logged.find("Spawned Orb"), std::string::npos) << logged;
}

// With a store of its own (--prefs), a window's log goes beside that store, so runs on two stores
// never share one log.
TEST(Session, AWindowedRunLogsBesideTheStoreItUses) {
    test::TempDir dir;
    // The space in the folder name checks that the path is used whole.
    const auto folder = dir.Path() / "player two";
    std::filesystem::create_directories(folder);
    // The default folder is the test's own too, so a log that went there stays inside it.
    const DataHome home(dir.Path() / "default");
    Options o;
    o.game = "sandbox";
    o.prefs = (folder / "progress.db").string();
    std::string error;
    int code = 0;
    {
        auto session = Session::Open(o, error, code);
        ASSERT_TRUE(session) << error;
        for (int i = 0; i < 240; ++i)
            session->world().Step(1.0f / 60.0f);
    }
    const std::string logged = test::ReadBytes(folder / "arcade.log");
    EXPECT_NE(logged.find("Spawned Orb"), std::string::npos) << logged;
    // The log must be in one place: finding it beside the store is not enough if another was
    // started in the default folder.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "default" / "pocket-arcade" / "arcade.log"));
    EXPECT_EQ(DefaultLogPath(o.prefs), folder / "arcade.log");
    // The folder for a store in memory depends on the environment, so just the file name is
    // compared.
    EXPECT_EQ(DefaultLogPath(":memory:").filename(), "arcade.log");
}

// Three worlds open the same file in turn. The second must see what the first saved; the third
// finds garbage there and must start from the defaults.
TEST(Session, ProgressPersistsAcrossTwoWorldsOnOneStoreFile) {
    const test::TestFolder folder;
    const auto file = folder / "prefs.db";
    {
        World w;
        w.log().ToNothing();
        auto& store = w.Service<PreferenceStore>();
        store.OpenFile(file);
        EXPECT_EQ(store.GetInt(Progress::kLevelKey, Progress::kLevelDefault), 1);
        // The key has not been saved yet, so the addition starts from the default: 1 + 1 = 2,
        // which the next world reads back.
        store.AddInt(Progress::kLevelKey, 1, Progress::kLevelDefault);
        store.SetString(Progress::kSceneNameKey, "Level3");
    }
    {
        World w;
        auto& store = w.Service<PreferenceStore>();
        // The first world is gone by now, so the values can come from nowhere but the file.
        store.OpenFile(file);
        EXPECT_EQ(store.GetInt(Progress::kLevelKey, Progress::kLevelDefault), 2);
        EXPECT_EQ(store.GetString(Progress::kSceneNameKey, Progress::kSceneNameDefault), "Level3");
    }
    // A store that is not a store is moved aside with a warning and a fresh one starts.
    std::ofstream(file, std::ios::trunc) << "definitely not a database, just some bytes of garbage";
    {
        World w;
        w.log().ToNothing();
        // Nothing is printed, but the lines are kept so that the warning can be counted and read
        // below.
        w.log().SetCapture(true);
        auto& store = w.Service<PreferenceStore>();
        store.OpenFile(file);
        // Back at the default and not at 2: the earlier progress was overwritten by the garbage,
        // and the fresh store holds none.
        EXPECT_EQ(store.GetInt(Progress::kLevelKey, Progress::kLevelDefault), 1);
        EXPECT_EQ(w.log().lines().size(), 1u);
        // The one warning has to name the file, so that the player can tell which store was
        // replaced.
        EXPECT_NE(w.log().lines()[0].text.find(file.filename().string()), std::string::npos);
    }
}

} // namespace
} // namespace pa::app
