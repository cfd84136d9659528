#include "app/Session.h"

#include "app/GameModules.h"
#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/WorldDump.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/StorageError.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pa::app {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;

bool IsIndex(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

namespace {
// A store file that cannot be used (unopenable, another program's, a newer version's) is left as
// it is; the player is told in one line on stderr, which headless runs keep, and plays on with
// progress kept in memory.
void OpenStoreOrPlayInMemory(World& w, const std::string& prefs) {
    try {
        w.Service<PreferenceStore>().OpenFile(prefs.empty() ? Preferences::DefaultPath()
                                                            : std::filesystem::path(prefs));
    } catch (const StorageError& e) {
        std::fprintf(stderr, "arcade: %s; progress is kept in memory for this run\n", e.what());
        w.log().Warn(std::string(e.what()) + "; progress is kept in memory for this run");
    }
}

constexpr const char* kAnalyticsFile = "analytics.jsonl";

// The analytics file: analytics.jsonl in the folder of the preference store.
std::filesystem::path AnalyticsPath(const std::string& prefs) {
    const std::filesystem::path store =
        prefs.empty() ? Preferences::DefaultPath() : std::filesystem::path(prefs);
    return store.parent_path() / kAnalyticsFile;
}
} // namespace

std::unique_ptr<Session> Session::Open(const Options& options, std::string& error, int& exitCode) {
    RegisterAllTypes();
    auto world = std::make_unique<World>(options.seed);
    std::unique_ptr<Session> session(new Session(std::move(world)));
    World& w = session->world();
    Log& log = w.log();
    if (options.log == "-") {
        log.ToStderr();
    } else if (!options.log.empty()) {
        if (!log.ToFile(options.log, options.appendLog)) {
            error = "cannot write the log file " + options.log;
            exitCode = 2;
            return nullptr;
        }
    } else if (options.headless) {
        log.ToNothing();
    }
    auto& assets = w.Service<AssetDatabase>();
    if (!options.assets.empty()) assets.SetRoot(options.assets);
    // Headless runs keep progress in memory unless a store is named, so tools never touch the
    // player's own progress.
    const bool memoryOnly =
        options.prefs == ":memory:" || (options.headless && options.prefs.empty());
    // A store, script or recording that cannot be opened is a usage error of the command line.
    try {
        if (memoryOnly && !options.memoryStore.empty())
            w.Service<PreferenceStore>().OpenSharedInMemory(options.memoryStore);
        else if (!memoryOnly)
            OpenStoreOrPlayInMemory(w, options.prefs);
        // In a window the analytics calls are appended beside the store, so that a player can
        // read the record of the games they played; headless runs keep them in memory.
        if (!memoryOnly && !options.headless)
            w.Service<AnalyticsService>().OpenFile(AnalyticsPath(options.prefs));
        w.Service<Input>().SetScreenSize(options.width, options.height);
        if (!options.input.empty())
            w.Service<InputScriptPlayer>().Play(InputScript::Load(options.input));
        if (!options.record.empty()) w.Service<InputRecorder>().Open(options.record);
    } catch (const std::exception& e) {
        error = e.what();
        exitCode = 2;
        return nullptr;
    }
    if (!options.game.empty()) {
        try {
            session->OpenBuild(options.game, options.scene);
        } catch (const std::invalid_argument& e) {
            error = e.what();
            exitCode = 2;
            return nullptr;
        } catch (const std::exception& e) {
            error = e.what();
            exitCode = 1;
            return nullptr;
        }
    }
    return session;
}

void Session::OpenBuild(const std::string& id, const std::string& scene) {
    auto& assets = m_world->Service<AssetDatabase>();
    const auto available = BuildList::Available(assets);
    if (std::find(available.begin(), available.end(), id) == available.end())
        throw std::invalid_argument("no game \"" + id + "\" (assets/builds/" + id + ".json)");
    auto& scenes = m_world->Service<SceneManager>();
    scenes.SetBuild(BuildList::Load(assets, id));
    int index = 0;
    if (!scene.empty() && !IsIndex(scene, index)) index = scenes.build().IndexOf(scene);
    if (index < 0 || index >= scenes.sceneCount())
        throw std::invalid_argument("game \"" + id + "\" has no scene \"" + scene + "\"");
    scenes.LoadNow(index);
}

int RunHeadless(const Options& options) {
    std::string error;
    int code = 0;
    auto session = Session::Open(options, error, code);
    if (!session) {
        std::fprintf(stderr, "arcade: %s\n", error.c_str());
        return code;
    }
    World& w = session->world();
    std::unique_ptr<Bot> bot;
    if (options.bot) {
        bot = MakeBot(options.game);
        if (!bot) {
            std::fprintf(stderr, "arcade: game \"%s\" has no bot\n", options.game.c_str());
            return 2;
        }
    }
    const int frames =
        static_cast<int>(std::lround(options.seconds.value_or(0.0f) / kHeadlessFrame));
    // A scene that fails to load mid-run leaves the run going (as in a window) but fails it.
    auto& scenes = w.Service<SceneManager>();
    bool loadFailed = false;
    for (int i = 0; i < frames; ++i) {
        if (bot) bot->BeforeFrame(w);
        w.Step(kHeadlessFrame);
        if (!scenes.lastError().empty() && !loadFailed) {
            loadFailed = true;
            std::fprintf(stderr, "arcade: scene load failed: %s\n", scenes.lastError().c_str());
        }
    }
    if (!options.dump.empty()) {
        std::ofstream out(options.dump);
        if (!out) {
            std::fprintf(stderr, "arcade: cannot write %s\n", options.dump.c_str());
            return 1;
        }
        out << DumpWorld(w).dump(2) << "\n";
        out.flush();
        if (!out) {
            std::fprintf(stderr, "arcade: cannot write %s\n", options.dump.c_str());
            return 1;
        }
    }
    return loadFailed ? 1 : 0;
}

} // namespace pa::app
