/*
 * Reduces asset paths to one spelling with forward slashes, working on the text alone without
 * looking at the disk.
 */
#include "engine/assets/AssetPath.h"

namespace pa {

std::optional<std::string> NormaliseAssetPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return std::nullopt;
    std::filesystem::path out;
    for (const auto& part : p.lexically_normal()) {
        // Inner steps are already folded ("a/../b" is "b"), so a remaining ".." leaves the folder.
        if (part == "..") return std::nullopt;
        if (part == "." || part.empty()) continue;
        out /= part;
    }
    if (out.empty()) return std::nullopt;
    return out.generic_string();
}

} // namespace pa
