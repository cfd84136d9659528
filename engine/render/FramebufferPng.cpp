/*
 * Reads the default framebuffer back into a picture, turns it upright, makes it opaque and saves
 * it. It needs a current GL context, and leaves framebuffer 0 bound for reading and the pack
 * alignment at 1.
 */
#include "engine/render/FramebufferPng.h"

#include "engine/render/Bitmap.h"
#include "engine/render/gl/Gl.h"

#include <cstring>
#include <vector>

namespace pa {

bool WriteFramebufferPng(int width, int height, const std::filesystem::path& path,
                         std::string& error) {
    if (width <= 0 || height <= 0) {
        error = path.string() + ": nothing drawn to picture";
        return false;
    }
    Bitmap image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        error = path.string() + ": the window's pixels cannot be read";
        return false;
    }
    // GL rows run from the bottom; pictures from the top. The window is opaque.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends inwards; with an odd height the middle row stays put. For height
    // 5, rows 0 and 4 and rows 1 and 3 trade places.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &image.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &image.rgba[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // Alpha left over from blending would otherwise make parts of the PNG see-through.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image.WritePng(path, error);
}

} // namespace pa
