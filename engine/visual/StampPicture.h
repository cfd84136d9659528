#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace pa {

template <class T> class TypeBuilder;

/// A small picture for stamps, drawn in its file as rows of characters: each character of
/// `keys` stands for the colour at the same place in `colors`, any other character is clear.
/// The first row is the top of the picture. Painters sample it smoothly, so a 16 x 16 logo
/// prints cleanly at any size.
class StampPicture : public Asset {
public:
    static void Describe(TypeBuilder<StampPicture>& t);

    /// Builds the texels; throws LoadError for rows of unequal length or keys without colours.
    void OnLoaded() override;
    /// Sets the picture from code (rows top first), as a file would.
    void Set(std::vector<std::string> rows, std::string keys, std::vector<Color> colors);

    /// Texels across.
    int width() const { return m_width; }
    /// Texels up.
    int height() const { return m_height; }
    /// The colour at picture coordinate (u, v), both 0..1 with v up, blended between the four
    /// nearest texels; clear outside the picture.
    Color Sample(const Vec2& uv) const;

private:
    void Build();

    std::vector<std::string> m_rows;
    std::string m_keys;
    std::vector<Color> m_colors;
    int m_width = 0;
    int m_height = 0;
    std::vector<Color> m_texels; // rows from the bottom, premultiplied by alpha
};

} // namespace pa
