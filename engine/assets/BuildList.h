#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace pa {

class AssetDatabase;

/// The ordered scene list of one game (assets/builds/<game>.json); build index = position.
struct BuildList {
    struct Entry {
        std::string name; // "Level1"
        std::string path; // "scenes/brick/pixel/Level1.json"
    };
    std::string id;                          // "brick-pixel": the file name
    std::string title;                       // shown on the hub card
    std::string description;                 // one line under the title
    std::string levelName = "Level";         // a progress step's name ("House"; "": no levels)
    Color accent{0.29f, 0.56f, 0.89f, 1.0f}; // the card colour in the hub
    bool hidden = false;                     // true: no card in the hub (the hub itself)
    std::vector<Entry> scenes;

    /// Where entry index of build id stands, for messages: "builds/towers.json: /scenes/3".
    static std::string EntryPlace(const std::string& id, int index);
    /// Index of the scene called name, or -1.
    int IndexOf(const std::string& name) const;
    /// Loads assets/builds/<id>.json; throws LoadError naming the file and the problem.
    static BuildList Load(AssetDatabase& assets, const std::string& id);
    /// Ids of every build under assets/builds, sorted.
    static std::vector<std::string> Available(AssetDatabase& assets);
};

} // namespace pa
