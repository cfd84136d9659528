/*
 * Turns a picture's name into a path under the assets root, taken from the world's AssetDatabase
 * service or, without one, from its default root.
 */
#include "engine/render/AssetFile.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"

namespace pa {

std::filesystem::path ResolveAssetFile(const World& world, const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute()) return p;
    const AssetDatabase* assets = world.FindService<AssetDatabase>();
    std::filesystem::path root = assets ? assets->root() : AssetDatabase::DefaultRoot();
    constexpr std::string_view kPrefix = "assets/";
    // Searching back from position 0 matches the prefix only at the very start, so
    // "ui/assets/a.png" keeps its inner folder.
    if (path.rfind(kPrefix, 0) == 0) return root / path.substr(kPrefix.size());
    return root / p;
}

} // namespace pa
