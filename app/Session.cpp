#include "app/Session.h"

#include "app/GameModules.h"
#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Excerpt.h"
#include "engine/core/WorldDump.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/StorageError.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace pa::app {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;

bool IsIndex(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool WriteFrameTimes(const std::string& file, const std::vector<double>& frameMs) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) return false;
    bool ok = true;
    for (double ms : frameMs)
        ok = ok && std::fprintf(out, "%.3f\n", ms) > 0;
    return std::fclose(out) == 0 && ok;
}
} // namespace

namespace {
// A store file that cannot be used (unopenable, another program's, a newer version's) is left as
// it is; the player is told in one line on stderr, which headless runs keep, and plays on with
// progress kept in memory.
void OpenStoreOrPlayInMemory(World& w, const std::string& prefs) {
    // What the store mends on its own (a garbage file moved aside) the player hears of too.
    auto tell = [](const std::string& line) { std::fprintf(stderr, "arcade: %s\n", line.c_str()); };
    try {
        w.Service<PreferenceStore>().OpenFile(
            prefs.empty() ? Preferences::DefaultPath() : std::filesystem::path(prefs), tell);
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

std::filesystem::path DefaultLogPath(const std::string& prefs) {
    const bool ownFile = !prefs.empty() && prefs != ":memory:";
    const std::filesystem::path store =
        ownFile ? std::filesystem::path(prefs) : Preferences::DefaultPath();
    return store.parent_path() / "arcade.log";
}

std::unique_ptr<Session> Session::Open(const Options& options, std::string& error, int& exitCode) {
    RegisterAllTypes();
    auto world = std::make_unique<World>(options.seed);
    std::unique_ptr<Session> session(new Session(std::move(world)));
    World& w = session->world();
    Log& log = w.log();
    if (options.log == "-") {
        log.ToStderr();
    } else if (!options.log.empty()) {
        const bool opened = log.ToFile(options.log, options.appendLog);
        // The first line says what runs; a file that takes no writes (a full disk) is found here.
        if (opened)
            log.Info("run: " + (options.game.empty() ? std::string("hub") : options.game) +
                     ", seed " + std::to_string(options.seed));
        if (!opened || log.failed()) {
            error = "cannot write the log file " + options.log;
            exitCode = 2;
            return nullptr;
        }
    } else if (options.headless) {
        log.ToNothing();
    } else {
        // A window keeps the terminal quiet: game diagnostics go to a file beside the player's
        // store (or nowhere when that folder cannot be written).
        std::error_code ignored;
        const auto file = DefaultLogPath(options.prefs);
        std::filesystem::create_directories(file.parent_path(), ignored);
        if (!log.ToFile(file.string(), options.appendLog)) log.ToNothing();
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

bool SaveProgress(World& w, std::chrono::milliseconds wait) {
    WriteBehind& store = w.Service<PreferenceStore>().writes();
    const std::size_t left = store.Flush(wait);
    if (left == 0) return true;
    std::fprintf(stderr,
                 "arcade: %zu progress %s to '%s' %s not saved after waiting %.1f s at the end of "
                 "the run: %s\n",
                 left, left == 1 ? "write" : "writes", store.Path().string().c_str(),
                 left == 1 ? "was" : "were", std::chrono::duration<double>(wait).count(),
                 store.WhyPending().c_str());
    return false;
}

void Session::OpenBuild(const std::string& id, const std::string& scene) {
    auto& assets = m_world->Service<AssetDatabase>();
    const auto available = BuildList::Available(assets);
    if (std::find(available.begin(), available.end(), id) == available.end())
        throw std::invalid_argument("no game " + Excerpt(id) + " (a file assets/builds/ID.json)");
    auto& scenes = m_world->Service<SceneManager>();
    scenes.SetBuild(BuildList::Load(assets, id));
    int index = 0;
    if (scene.empty()) {
        // The game may open where its saved progress leads (a scene it cannot name stays at 0).
        const games::GameModule* module = ModuleOfBuild(id);
        if (module && module->openingScene) index = module->openingScene(*m_world);
        if (index < 0 || index >= scenes.sceneCount()) index = 0;
    } else if (!IsIndex(scene, index)) {
        index = scenes.build().IndexOf(scene);
    }
    if (index < 0 || index >= scenes.sceneCount())
        throw std::invalid_argument("game " + Excerpt(id) + " has no scene " + Excerpt(scene));
    if (!scene.empty()) scenes.SetChosen(index);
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
    std::vector<double> frameMs;
    if (!options.frameTimes.empty()) frameMs.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (bot) bot->BeforeFrame(w);
        w.Step(kHeadlessFrame);
        if (!options.frameTimes.empty()) {
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        if (!scenes.lastError().empty() && !loadFailed) {
            loadFailed = true;
            std::fprintf(stderr, "arcade: scene load failed: %s\n", scenes.lastError().c_str());
        }
    }
    bool failed = loadFailed;
    if (!options.frameTimes.empty() && !WriteFrameTimes(options.frameTimes, frameMs)) {
        std::fprintf(stderr, "arcade: cannot write %s\n", options.frameTimes.c_str());
        failed = true;
    }
    if (!options.dump.empty()) {
        std::ofstream out(options.dump);
        if (out) out << DumpWorld(w).dump(2) << "\n";
        out.flush();
        if (!out) {
            std::fprintf(stderr, "arcade: cannot write %s\n", options.dump.c_str());
            failed = true;
        }
    }
    if (!SaveProgress(w, options.saveWait)) failed = true;
    if (w.log().failed()) failed = true;
    return failed ? 1 : 0;
}

} // namespace pa::app
