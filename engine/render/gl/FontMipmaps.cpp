/*
 * Builds a one-channel texture's mipmap chain on the CPU and uploads it level by level. The given
 * pixels go up as level 0, then the last level is halved again and again until both sides are one
 * texel. Width and height shrink in step with the buffer, because the filter uses them to find its
 * rows.
 */
#include "engine/render/gl/FontMipmaps.h"

#include "engine/render/gl/Gl.h"

#include <algorithm>

namespace pa {

std::vector<std::uint8_t> HalveR8(const std::vector<std::uint8_t>& above, int width, int height) {
    const int w = std::max(1, width / 2);
    const int h = std::max(1, height / 2);
    const std::size_t stepX = width > 1 ? 2 : 1;
    const std::size_t stepY = height > 1 ? 2 : 1;
    // On a one-texel side the offset is 0, so the same texels count twice: a 2x1 image holding 10
    // and 13 sums to 46, and (46 + 2) / 4 gives 12.
    const std::size_t dx = width > 1 ? 1 : 0;
    const std::size_t dy = height > 1 ? static_cast<std::size_t>(width) : 0;
    std::vector<std::uint8_t> level(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t y = 0; y < static_cast<std::size_t>(h); ++y) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(w); ++x) {
            const std::size_t at = y * stepY * static_cast<std::size_t>(width) + x * stepX;
            const unsigned sum = above[at] + above[at + dx] + above[at + dy] + above[at + dx + dy];
            level[y * static_cast<std::size_t>(w) + x] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    }
    return level;
}

void UploadR8WithMipmaps(int width, int height, const std::uint8_t* pixels) {
    // Rows are tightly packed bytes; GL's default alignment of 4 would misread widths such as 2 or
    // 1.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    std::vector<std::uint8_t> level(pixels, pixels + static_cast<std::size_t>(width) *
                                                         static_cast<std::size_t>(height));
    for (int n = 1; width > 1 || height > 1; ++n) {
        level = HalveR8(level, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, n, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     level.data());
    }
}

} // namespace pa
