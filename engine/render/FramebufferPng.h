#pragma once

#include <filesystem>
#include <string>

namespace pa {

/// Writes what has been drawn into the window's framebuffer (width x height pixels, before the
/// frame is shown) as a PNG file: the picture of a whole window, tool panels included. On
/// failure returns false and sets error, naming the file.
bool WriteFramebufferPng(int width, int height, const std::filesystem::path& path,
                         std::string& error);

} // namespace pa
