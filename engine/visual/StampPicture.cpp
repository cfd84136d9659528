/*
 * Turns rows of characters into a grid of texels and samples it with smooth blending. Loading and
 * Set both go through OnLoaded, which checks the rows and keys before Build indexes them. Build
 * stores the bottom row first with colour multiplied by alpha, and Sample relies on both, dividing
 * the alpha out again at the end.
 */
#include "engine/visual/StampPicture.h"

#include "engine/core/Serialization.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace pa {

void StampPicture::Describe(TypeBuilder<StampPicture>& t) {
    t.Field("rows", &StampPicture::m_rows)
        .Field("keys", &StampPicture::m_keys)
        .Field("colors", &StampPicture::m_colors);
}

void StampPicture::OnLoaded() {
    const std::string where = path().empty() ? std::string("stamp picture") : path();
    if (m_rows.empty() || m_rows.front().empty())
        throw LoadError(where + ": rows: the picture has no texels");
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].size() != m_rows.front().size())
            throw LoadError(where + ": rows[" + std::to_string(i) + "]: has " +
                            std::to_string(m_rows[i].size()) + " characters, the first row " +
                            std::to_string(m_rows.front().size()));
    }
    // Build uses a key's position as the index into the colours, so a surplus key would read past
    // their end.
    if (m_keys.size() != m_colors.size())
        throw LoadError(where + ": keys: " + std::to_string(m_keys.size()) + " keys but " +
                        std::to_string(m_colors.size()) + " colors");
    Build();
}

void StampPicture::Set(std::vector<std::string> rows, std::string keys, std::vector<Color> colors) {
    m_rows = std::move(rows);
    m_keys = std::move(keys);
    m_colors = std::move(colors);
    OnLoaded();
}

void StampPicture::Build() {
    m_height = static_cast<int>(m_rows.size());
    m_width = static_cast<int>(m_rows.front().size());
    m_texels.assign(static_cast<std::size_t>(m_width) * m_height, Color(0.0f));
    for (int y = 0; y < m_height; ++y) {
        // Flips the picture so that v points up: of 16 rows, y = 0 reads row 15, the last in the
        // file.
        const std::string& row = m_rows[static_cast<std::size_t>(m_height - 1 - y)];
        for (int x = 0; x < m_width; ++x) {
            // When a character is listed twice, its first colour wins. Unlisted characters keep
            // the clear texel assigned above.
            const std::size_t key = m_keys.find(row[static_cast<std::size_t>(x)]);
            if (key == std::string::npos) continue;
            const Color c = m_colors[key];
            // Gives clear texels no weight in a blend: halfway between opaque red and clear is
            // (0.5, 0, 0, 0.5), which Sample turns back into full red at half alpha.
            m_texels[static_cast<std::size_t>(y) * m_width + x] = Color(Vec3(c) * c.a, c.a);
        }
    }
}

Color StampPicture::Sample(const Vec2& uv) const {
    // A zero width means nothing has been built, so there is no texel to clamp to.
    if (m_width == 0 || uv.x < 0.0f || uv.y < 0.0f || uv.x > 1.0f || uv.y > 1.0f)
        return Color(0.0f);
    // Texel centres sit at (i + 0.5) / size; blend the four around the point.
    const float fx = uv.x * static_cast<float>(m_width) - 0.5f;
    const float fy = uv.y * static_cast<float>(m_height) - 0.5f;
    // Rounds down rather than towards zero, because fx is -0.5 at the left edge: x0 is then -1 and
    // tx 0.5, and clamping makes both neighbours the edge texel. In a picture 16 wide, u = 0.5
    // gives 7.5, an even mix of texels 7 and 8.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, m_width - 1);
        y = std::clamp(y, 0, m_height - 1);
        return m_texels[static_cast<std::size_t>(y) * m_width + x];
    };
    const Color bottom = at(x0, y0) * (1.0f - tx) + at(x0 + 1, y0) * tx;
    const Color top = at(x0, y0 + 1) * (1.0f - tx) + at(x0 + 1, y0 + 1) * tx;
    const Color p = bottom * (1.0f - ty) + top * ty;
    // Back from premultiplied, so colour edges do not darken.
    return p.a > 0.0f ? Color(Vec3(p) / p.a, p.a) : Color(0.0f);
}

} // namespace pa
