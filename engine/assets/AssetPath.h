#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pa {

/// Normalises an asset path written in a file ("scenes/brick/Level1.json"). Paths are relative to
/// the assets folder and may not leave it: absolute paths and ".." steps yield nothing.
std::optional<std::string> NormaliseAssetPath(const std::string& path);

} // namespace pa
