#pragma once

#include <filesystem>
#include <string>

namespace pa {

class World;

/// Where a picture named in a file lives: "assets/ui/coin.png" and "ui/coin.png" both name a file
/// of the world's assets folder; absolute paths are taken as they are.
std::filesystem::path ResolveAssetFile(const World& world, const std::string& path);

} // namespace pa
