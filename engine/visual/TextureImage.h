#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace pa {

/// A picture kept on the CPU that code paints into (a cloth's own texture): 8-bit RGBA texels,
/// rows from the bottom, so texel (x, y) covers texture coordinate ((x + 0.5) / width,
/// (y + 0.5) / height). Every change bumps version(), and the renderer uploads it again only then.
class TextureImage {
public:
    /// A width x height image filled with one colour (each side at least 1).
    TextureImage(int width, int height, const Color& fill = Color(1.0f));
    TextureImage(const TextureImage&) = delete;
    TextureImage& operator=(const TextureImage&) = delete;

    /// Texels across.
    int width() const { return m_width; }
    /// Texels up.
    int height() const { return m_height; }
    /// The texels, four bytes each, row by row from the bottom.
    const std::vector<std::uint8_t>& rgba() const { return m_rgba; }
    /// Grows whenever a texel changes.
    std::uint64_t version() const { return m_version; }
    /// A number no other image of this run carries (caches key on it, not on the address).
    std::uint64_t id() const { return m_id; }

    /// The texel at (x, y) as a colour from 0 to 1 (transparent black outside the image).
    Color Texel(int x, int y) const;
    /// Paints every texel with colour.
    void Fill(const Color& color);
    /// Lays colour over the texel at (x, y) with coverage alpha (0..1); outside does nothing.
    void Blend(int x, int y, const Color& color, float alpha);
    /// Lays source, by its own alpha, over the rectangle of this image whose corners (texture
    /// coordinates) take the source's (0, 0) and (1, 1): from.x > to.x mirrors it across, from.y
    /// > to.y turns it upside down. The source is sampled smoothly; texels outside stay.
    void Draw(const TextureImage& source, Vec2 from, Vec2 to);
    /// The colour at texture coordinate uv, blended from the four nearest texels (clamped to
    /// the edges).
    Color Sample(Vec2 uv) const;

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgba;
    std::uint64_t m_version = 1;
    std::uint64_t m_id;
};

} // namespace pa
