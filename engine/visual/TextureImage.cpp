/*
 * Keeps an RGBA picture in main memory and paints into it by filling it or by blending single
 * texels. Floats from 0 to 1 become bytes on writing and floats again on reading, so repeated
 * blends build on rounded values. Fill and each Blend that gets past its early returns raise the
 * version that tells a cache to upload again, while the id comes from a shared atomic counter.
 */
#include "engine/visual/TextureImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace pa {

namespace {
std::atomic<std::uint64_t> g_nextImageId{1};

// Clamps before scaling, so the cast can't wrap; 0.5 gives 127.5, which rounds to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

TextureImage::TextureImage(int width, int height, const Color& fill)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_rgba(static_cast<std::size_t>(m_width) * m_height * 4), m_id(g_nextImageId++) {
    Fill(fill);
}

Color TextureImage::Texel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color(0.0f);
    const std::uint8_t* p = &m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void TextureImage::Fill(const Color& color) {
    const std::uint8_t texel[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                   ToByte(color.a)};
    for (std::size_t i = 0; i < m_rgba.size(); i += 4)
        std::copy(texel, texel + 4, m_rgba.begin() + static_cast<std::ptrdiff_t>(i));
    ++m_version;
}

void TextureImage::Blend(int x, int y, const Color& color, float alpha) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    const Color under = Texel(x, y);
    // Only the RGB of color is used; coverage comes from alpha. Half coverage over a texel of
    // alpha 0.5 leaves 0.5 + 0.5 * 0.5 = 0.75.
    const Color over(Vec3(under) + (Vec3(color) - Vec3(under)) * alpha,
                     under.a + (1.0f - under.a) * alpha);
    std::uint8_t* p = &m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4];
    p[0] = ToByte(over.r);
    p[1] = ToByte(over.g);
    p[2] = ToByte(over.b);
    p[3] = ToByte(over.a);
    ++m_version;
}

} // namespace pa
