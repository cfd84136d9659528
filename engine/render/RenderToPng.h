#pragma once

#include <filesystem>

namespace pa {

class Platform;
class World;

/// Renders the world as its main camera sees it into a width x height picture (4x multisampled)
/// and writes it as a PNG file. Works headless (no window, no display server): without a current
/// GL context it asks the platform for an offscreen one for the call. Problems are written to the
/// world's log, naming the file, and make it return false.
bool RenderToPng(World& world, int width, int height, const std::filesystem::path& path,
                 Platform& platform);

} // namespace pa
