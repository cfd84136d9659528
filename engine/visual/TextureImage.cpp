/*
 * Paints and samples an 8-bit RGBA picture in memory. Draw walks the target texels under a
 * rectangle, reads the source through Sample and lays each colour down through Blend, while Texel
 * turns stored bytes back into 0..1 colours. Fill and Blend are the places that write bytes, and
 * both raise the version that tells a reader its copy is stale.
 */
#include "engine/visual/TextureImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace pa {

namespace {
// Atomic, so images constructed on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextImageId{1};

// Clamps before scaling so the cast cannot wrap, and rounds to nearest: 0.5 becomes 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

// The buffer is sized from the clamped members, not the arguments, so m_width and m_height must
// stay declared before m_rgba.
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

Color TextureImage::Sample(Vec2 uv) const {
    // Texel centres lie at half steps, hence the 0.5 shift: at width 4, u = 0.5 gives x = 1.5, an
    // even mix of texels 1 and 2.
    const float x = std::clamp(uv.x * m_width - 0.5f, 0.0f, static_cast<float>(m_width - 1));
    const float y = std::clamp(uv.y * m_height - 0.5f, 0.0f, static_cast<float>(m_height - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, m_width - 1), y1 = std::min(y0 + 1, m_height - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const Color bottom = glm::mix(Texel(x0, y0), Texel(x1, y0), fx);
    const Color top = glm::mix(Texel(x0, y1), Texel(x1, y1), fx);
    return glm::mix(bottom, top, fy);
}

void TextureImage::Draw(const TextureImage& source, Vec2 from, Vec2 to) {
    const Vec2 size(static_cast<float>(m_width), static_cast<float>(m_height));
    const Vec2 lo = glm::min(from, to) * size, hi = glm::max(from, to) * size;
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(hi.x)));
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(hi.y)));
    const Vec2 span = to - from;
    // A rectangle without width or height would divide by zero below.
    if (span.x == 0.0f || span.y == 0.0f) return;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Maps the texel's centre back into the source. A negative span mirrors: from.x = 1,
            // to.x = 0 turns 0.25 into 0.75.
            const Vec2 uv = (Vec2(x + 0.5f, y + 0.5f) / size - from) / span;
            if (uv.x < 0.0f || uv.y < 0.0f || uv.x > 1.0f || uv.y > 1.0f) continue;
            const Color c = source.Sample(uv);
            Blend(x, y, c, c.a);
        }
    }
}

void TextureImage::Blend(int x, int y, const Color& color, float alpha) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    const Color under = Texel(x, y);
    // Coverage comes from alpha alone; color.a is ignored. Opacity only grows: 0.5 under a
    // coverage of 0.5 becomes 0.75.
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
