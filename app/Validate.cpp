#include "app/GameModules.h"
#include "app/Registration.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

namespace pa::app {

namespace {
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& root,
                                        const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    const auto base = root / folder;
    if (!std::filesystem::exists(base, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back(std::filesystem::relative(it->path(), root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What a message comes down to: a file failing because a template or data asset it names failed
// says so in front of that file's own message, which is the cause.
std::string RootCause(const std::string& message) {
    std::size_t root = 0;
    const std::string_view named[] = {"cannot load the template ", "cannot load the data asset "};
    for (const std::string_view lead : named) {
        const std::size_t at = message.rfind(lead);
        const std::size_t colon = at == std::string::npos ? at : message.find("\": ", at);
        if (colon != std::string::npos) root = std::max(root, colon + 3);
    }
    const std::string_view own = "cannot load its template: ";
    if (const std::size_t at = message.rfind(own); at != std::string::npos)
        root = std::max(root, at + own.size());
    return message.substr(root);
}
} // namespace

int Validate(const Options& options) {
    RegisterAllTypes();
    int errors = 0;
    // One line per cause: a broken template that a thousand files name is one error.
    std::set<std::string> causes;
    auto report = [&](const std::string& text) {
        if (!causes.insert(RootCause(text)).second) return;
        ++errors;
        std::fprintf(stderr, "%s\n", text.c_str());
    };
    // Each file is checked in a world of its own, without running game code.
    auto fresh = [&] {
        auto w = std::make_unique<World>(options.seed);
        w->log().ToNothing();
        if (!options.assets.empty()) w->Service<AssetDatabase>().SetRoot(options.assets);
        return w;
    };
    auto probe = fresh();
    const std::filesystem::path root = probe->Service<AssetDatabase>().root();
    if (!std::filesystem::is_directory(root)) {
        std::fprintf(stderr, "validate: no assets folder at %s\n", root.string().c_str());
        return 2;
    }

    // Scenes share one world, so a template or data asset they name is read (or fails) once.
    auto sceneWorld = fresh();
    auto checkScene = [&](const std::string& path, const std::string& name) {
        Scene& scene = sceneWorld->CreateScene(name);
        try {
            sceneWorld->Service<AssetDatabase>().LoadSceneFile(path, scene, false);
        } catch (...) {
            sceneWorld->UnloadScene(scene);
            throw;
        }
        sceneWorld->UnloadScene(scene);
    };
    std::set<std::string> scenesSeen;
    const auto builds = BuildList::Available(probe->Service<AssetDatabase>());
    if (!std::filesystem::is_directory(root / "builds"))
        report("validate: " + (root / "builds").string() + ": no builds folder");
    for (const std::string& id : builds) {
        try {
            const BuildList build = BuildList::Load(probe->Service<AssetDatabase>(), id);
            for (std::size_t i = 0; i < build.scenes.size(); ++i) {
                const auto& entry = build.scenes[i];
                scenesSeen.insert(entry.path);
                try {
                    checkScene(entry.path, entry.name);
                } catch (const std::exception& e) {
                    report(BuildList::EntryPlace(id, static_cast<int>(i)) + ": " + e.what());
                }
            }
        } catch (const std::exception& e) {
            report(e.what());
        }
    }
    // The game modules describe the shipped assets; another assets folder is checked for its files.
    if (options.assets.empty()) {
        for (const std::string& problem : ModuleListErrors(probe->Service<AssetDatabase>()))
            report(problem);
    }
    int scenes = 0;
    for (const std::string& path : JsonFilesUnder(root, "scenes")) {
        ++scenes;
        if (scenesSeen.count(path)) continue;
        try {
            checkScene(path, path);
        } catch (const std::exception& e) {
            report(e.what());
        }
    }
    const auto templates = JsonFilesUnder(root, "templates");
    // One world for all templates, so each is read once however many others instance it.
    auto templateWorld = fresh();
    for (const std::string& path : templates) {
        try {
            templateWorld->Service<AssetDatabase>().LoadTemplate(path);
        } catch (const std::exception& e) {
            report(e.what());
        }
    }
    const auto data = JsonFilesUnder(root, "data");
    for (const std::string& path : data) {
        auto w = fresh();
        try {
            w->Service<AssetDatabase>().LoadAsset(path, TypeRegistry::Global().Of<Asset>());
        } catch (const std::exception& e) {
            report(e.what());
        }
    }
    std::fprintf(errors ? stderr : stdout,
                 "validate: %zu builds, %d scenes, %zu templates, %zu data assets: %d error%s\n",
                 builds.size(), scenes, templates.size(), data.size(), errors,
                 errors == 1 ? "" : "s");
    return errors ? 1 : 0;
}

} // namespace pa::app
