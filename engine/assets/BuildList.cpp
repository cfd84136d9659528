/*
 * Turns a build's JSON file into its ordered scene list, stopping with an error at the first thing
 * that does not fit. Load reads the top-level keys, then walks the scene entries in file order, so
 * an entry's position in the result is its position in the JSON. An entry joins the result only
 * after its file is found on disk and its name is known to be new. Available lists the ids that
 * can be passed to Load, judging by file names alone without opening the files.
 */
#include "engine/assets/BuildList.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Excerpt.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Serialization.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

namespace pa {

// Names match exactly, case included. Load lets no name in twice, so in a loaded list the first
// match is also the sole one.
int BuildList::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

BuildList BuildList::Load(AssetDatabase& assets, const std::string& id) {
    const std::string file = "builds/" + id + ".json";
    const nlohmann::json j = assets.ReadJson(file);
    ReadContext ctx;
    ctx.file = file;
    if (!j.is_object()) ctx.Fail("a build list is an object with a list of \"scenes\"");
    BuildList out;
    out.id = id;
    // A missing key leaves dst as it was, so levelName keeps "Level", while an explicit ""
    // replaces it. The contains test must come first because operator[] on a const json may not be
    // used with an absent key.
    auto text = [&](const char* key, std::string& dst) {
        if (!j.contains(key)) return;
        ReadContext::Scope s(ctx, key);
        if (!j[key].is_string()) ctx.Fail("expected a string");
        dst = j[key].get<std::string>();
    };
    text("title", out.title);
    text("description", out.description);
    text("levelName", out.levelName);
    if (j.contains("accent")) {
        ReadContext::Scope a(ctx, "accent");
        Codec<Color>::Read(out.accent, j["accent"], ctx);
    }
    // An empty title counts as a missing one: builds/brick-pixel.json without a title gets
    // "brick-pixel".
    if (out.title.empty()) out.title = id;
    if (j.contains("hidden")) {
        ReadContext::Scope h(ctx, "hidden");
        if (!j["hidden"].is_boolean()) ctx.Fail("expected true or false");
        out.hidden = j["hidden"].get<bool>();
    }
    // A misspelt key such as "levelname" would otherwise be ignored and leave the default in
    // place. A new key must be added here as well as read above.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "title" && it.key() != "description" && it.key() != "accent" &&
            it.key() != "scenes" && it.key() != "hidden" && it.key() != "levelName")
            ctx.Fail("unknown key " + Excerpt(it.key()));
    }
    if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
        ctx.Fail("a build list needs a non-empty list of \"scenes\"");
    ReadContext::Scope s(ctx, "scenes");
    const auto& list = j["scenes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope si(ctx, i);
        Entry e;
        if (list[i].is_string()) {
            e.path = list[i].get<std::string>();
        } else if (list[i].is_object() && list[i].contains("path") && list[i]["path"].is_string()) {
            e.path = list[i]["path"].get<std::string>();
            for (auto it = list[i].begin(); it != list[i].end(); ++it) {
                if (it.key() != "name" && it.key() != "path")
                    ctx.Fail("unknown key " + Excerpt(it.key()) + " in a scene entry");
            }
            if (list[i].contains("name")) {
                ReadContext::Scope n(ctx, "name");
                if (!list[i]["name"].is_string()) ctx.Fail("expected a string");
                e.name = list[i]["name"].get<std::string>();
                if (e.name.find('\0') != std::string::npos)
                    ctx.Fail("a name cannot hold a NUL character: " + Excerpt(e.name));
            }
        } else {
            ctx.Fail("a scene is a path or {\"name\", \"path\"}");
        }
        {
            // Checked here so the build list is named with the scene it lacks.
            std::optional<ReadContext::Scope> sp;
            // A plain string entry is itself the path, so its errors point at /scenes/3, while an
            // object entry's point at /scenes/3/path. The optional lets the scope open
            // conditionally and still last to the end of the block.
            if (!list[i].is_string()) sp.emplace(ctx, "path");
            std::filesystem::path full;
            try {
                full = assets.Resolve(e.path);
            } catch (const LoadError& bad) {
                ctx.Fail(bad.what());
            }
            // With an error_code these queries return false instead of throwing, so a path that
            // cannot be examined ends up reported as not existing.
            std::error_code error;
            if (std::filesystem::is_directory(full, error))
                ctx.Fail("the scene " + Excerpt(e.path) + " is a folder, not a file");
            if (!std::filesystem::is_regular_file(full, error))
                ctx.Fail("the scene " + Excerpt(e.path) + " does not exist (" + full.string() +
                         ")");
        }
        // "scenes/brick/pixel/Level1.json" becomes "Level1". Two files called Level1.json in
        // different folders therefore clash unless one entry gives a "name".
        if (e.name.empty()) e.name = std::filesystem::path(e.path).stem().string();
        // The entry is not in the list yet, so it is compared with earlier ones and not with
        // itself.
        if (out.IndexOf(e.name) >= 0)
            ctx.Fail("the scene name " + Excerpt(e.name) + " is used twice");
        out.scenes.push_back(std::move(e));
    }
    return out;
}

std::string BuildList::EntryPlace(const std::string& id, int index) {
    return "builds/" + id + ".json: /scenes/" + std::to_string(index);
}

std::vector<std::string> BuildList::Available(AssetDatabase& assets) {
    std::vector<std::string> ids;
    // A missing builds folder sets ec and gives an empty range, so the result is an empty list
    // rather than an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets.root() / "builds", ec)) {
        if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
    }
    // Directory iteration has no specified order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace pa
