#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pa {

/// An 8-bit RGBA picture, rows from the top.
struct Bitmap {
    /// The widest and tallest picture a file may hold (64 MB of pixels at most).
    static constexpr int kMaxSide = 4096;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// Reads a PNG, JPEG, BMP or TGA file of at most kMaxFileBytes and kMaxSide pixels a side; on
    /// failure returns false and sets `error`, naming it.
    static bool Load(const std::filesystem::path& path, Bitmap& out, std::string& error);
    /// Writes the picture as a PNG file; on failure returns false and sets `error`, naming it.
    bool WritePng(const std::filesystem::path& path, std::string& error) const;
    /// The pixel at (x, y), y counted from the top, as 0xRRGGBBAA.
    std::uint32_t Pixel(int x, int y) const;
};

} // namespace pa
