#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

/// One glyph of laid-out text: a rectangle in text units (1 = the font's line height, y up) and
/// its place in the atlas (0..1, v down the bitmap).
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

/// Where laid-out text sits relative to its anchor point.
enum class TextAlign : std::uint8_t { Left, Center, Right };

/// A font baked once into a one-channel bitmap (printable ASCII and Latin-1), and the layout of
/// text in it. CPU only: the renderer uploads `pixels()` as a texture.
class FontAtlas {
public:
    /// The font the renderer uses unless told otherwise.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// Reads and bakes a TrueType file; on failure returns null and sets `error`, naming the file.
    static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& path, std::string& error);

    /// Width of the bitmap in pixels.
    int width() const { return m_width; }
    /// Height of the bitmap in pixels.
    int height() const { return m_height; }
    /// Coverage of every pixel, row by row from the top.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

    /// Lays text out (lines split at '\n', UTF-8) so that the block is centred vertically on
    /// y = 0 and placed horizontally by `align` around x = 0. Characters outside the atlas show
    /// as '?'. Appends to `out` and returns the widest line's width in text units.
    float Layout(std::string_view text, TextAlign align, std::vector<GlyphQuad>& out) const;
    /// Width of the widest line and height of the block, in text units.
    glm::vec2 Measure(std::string_view text) const;
    /// The text with line breaks added between words so that no line is wider than maxWidth
    /// (text units); a word wider than that keeps a line of its own.
    std::string Wrap(std::string_view text, float maxWidth) const;

private:
    struct Glyph {
        glm::vec2 offsetMin{0.0f};
        glm::vec2 offsetMax{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };
    const Glyph& GlyphFor(std::uint32_t codepoint) const;
    float LineWidth(std::string_view line) const;
    static std::vector<std::string_view> Lines(std::string_view text);

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::vector<Glyph> m_glyphs; // codepoints kFirst .. kLast
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_lineGap = 0.0f;
};

} // namespace pa
