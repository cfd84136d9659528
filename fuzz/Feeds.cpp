#include "fuzz/Feeds.h"

#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "app/Registration.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageError.h"
#include "games/common/Bot.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace pa::fuzz {

namespace {

// A private copy of the shipped assets, so a fuzzed file sits among real ones it may name;
// removed when the process ends.
class SandboxDir {
public:
    SandboxDir()
        : m_dir(std::filesystem::temp_directory_path() /
                ("pa-fuzz-" + std::to_string(::getpid()))) {
        app::RegisterAllTypes();
        // The name holds only the process id, which the system can reuse, so a directory left by
        // an earlier process is cleared before the copy.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        std::filesystem::copy(AssetDatabase::DefaultRoot(), m_dir / "assets",
                              std::filesystem::copy_options::recursive);
    }
    ~SandboxDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(m_dir, error);
    }
    SandboxDir(const SandboxDir&) = delete;
    SandboxDir& operator=(const SandboxDir&) = delete;
    const std::filesystem::path& path() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

const std::filesystem::path& Sandbox() {
    // Built on first use and kept until exit, so the asset copy is made once per process, and not
    // at all if only in-memory feeds run.
    static const SandboxDir dir;
    return dir.path();
}

// The fuzzed files of every feed, removed before each input so no earlier one is named.
const char* const kFuzzFiles[] = {"scenes/Fuzz.json", "templates/Fuzz.json", "data/Fuzz.json",
                                  "builds/Fuzz.json"};

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes bytes as the asset at path and hands a fresh world's database to load.
template <class Load>
void LoadAssetFile(const std::string& path, std::string_view bytes, Load load) {
    const auto root = Sandbox() / "assets";
    std::error_code error;
    for (const char* file : kFuzzFiles)
        std::filesystem::remove_all(root / file, error);
    WriteFile(root / path, bytes);
    World world;
    world.log().ToNothing();
    // World and database are new for each input, so nothing loaded into them carries over to the
    // next one.
    auto& assets = world.Service<AssetDatabase>();
    assets.SetRoot(root);
    try {
        load(world, assets);
    } catch (const LoadError&) {
    }
}

void FeedPrefs(std::string_view bytes) {
    const auto dir = Sandbox() / "prefs";
    // The whole directory goes, not just the database, so that files left beside it by an earlier
    // input can't affect this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WriteFile(dir / "preferences.db", bytes);
    try {
        Preferences prefs =
            Preferences::OpenFile(dir / "preferences.db", [](const std::string&) {});
        // Reads and writes follow the open, so bytes that open without an error still go through
        // the get, add and set calls.
        prefs.GetInt("Level", 1);
        prefs.GetString("SceneName", "");
        prefs.AddInt("Coins", 1, 0);
        prefs.SetString("SceneName", "Level1");
    } catch (const StorageError&) {
    }
}

// The games with a bot, one of which plays each fuzzed scene.
const char* const kPlayedBuilds[] = {"brick-classic", "brick-pixel", "dotbattle", "towers",
                                     "shooter",       "runner",      "prototypes"};
constexpr int kPlayedFrames = 60;

// What loads also runs: the bytes become the first scene of a game's build (the game chosen by the
// input's length, so every shipped scene seeds every game), and a second of it is played by that
// game's bot through input, with every component's Awake, Start and Update.
void FeedScenePlay(std::string_view bytes) {
    const std::string build = kPlayedBuilds[bytes.size() % std::size(kPlayedBuilds)];
    const auto root = Sandbox() / "assets";
    std::error_code error;
    for (const char* file : kFuzzFiles)
        std::filesystem::remove_all(root / file, error);
    WriteFile(root / "scenes/Fuzz.json", bytes);
    // The build list as shipped, its first scene replaced by the fuzzed one.
    std::ifstream shipped(AssetDatabase::DefaultRoot() / "builds" / (build + ".json"));
    nlohmann::json list = nlohmann::json::parse(shipped);
    nlohmann::json& first = list["scenes"][0];
    if (first.is_string())
        first = "scenes/Fuzz.json";
    else
        first["path"] = "scenes/Fuzz.json";
    WriteFile(root / "builds" / (build + ".json"), list.dump());

    app::Options options;
    options.headless = true;
    options.game = build;
    options.scene = "0";
    options.assets = root.string();
    options.prefs = ":memory:";
    options.log = "";
    std::string problem;
    int code = 0;
    try {
        auto session = app::Session::Open(options, problem, code);
        if (!session) return;
        World& w = session->world();
        auto bot = app::MakeBot(build);
        for (int i = 0; i < kPlayedFrames; ++i) {
            if (bot) bot->BeforeFrame(w);
            w.Step(1.0f / 60.0f);
        }
    } catch (const std::exception&) {
        // A scene the loader refuses is a clean refusal, as in the program.
    }
}

void FeedCommandLine(std::string_view bytes) {
    std::vector<std::string> args{"arcade"};
    std::size_t start = 0;
    while (start <= bytes.size()) {
        // Arguments are split at NUL bytes. With none left, find returns npos and min turns it
        // into the end of the input. "a", NUL, "b" gives two arguments after the program name;
        // empty input gives one empty argument, because the loop also runs when start equals the
        // size.
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        args.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::string error;
    (void)app::ParseCommandLine(args, error);
}

} // namespace

bool Feed(std::string_view name, std::string_view bytes) {
    if (name == "scene") {
        LoadAssetFile("scenes/Fuzz.json", bytes, [](World& w, AssetDatabase& assets) {
            assets.LoadSceneFile("scenes/Fuzz.json", w.CreateScene("Fuzz"), false);
        });
    } else if (name == "template") {
        LoadAssetFile("templates/Fuzz.json", bytes, [](World&, AssetDatabase& assets) {
            assets.LoadTemplate("templates/Fuzz.json");
        });
    } else if (name == "data_asset") {
        LoadAssetFile("data/Fuzz.json", bytes, [](World&, AssetDatabase& assets) {
            assets.LoadAsset("data/Fuzz.json", TypeRegistry::Global().Of<Asset>());
        });
    } else if (name == "build_list") {
        LoadAssetFile("builds/Fuzz.json", bytes,
                      [](World&, AssetDatabase& assets) { BuildList::Load(assets, "Fuzz"); });
    } else if (name == "input_script") {
        try {
            InputScript::Parse(bytes, "fuzz.txt");
        } catch (const InputScriptError&) {
        }
    } else if (name == "prefs_file") {
        FeedPrefs(bytes);
    } else if (name == "command_line") {
        FeedCommandLine(bytes);
    } else if (name == "scene_play") {
        FeedScenePlay(bytes);
    } else {
        return false;
    }
    return true;
}

} // namespace pa::fuzz
