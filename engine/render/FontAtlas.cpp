/*
 * Bakes a TrueType font into one coverage atlas and sets text with it. Load packs the glyphs and
 * converts their boxes and the font's line metrics from baked pixels to text units, where 1 is the
 * bake height. Measure, Wrap and Layout share the same path: Lines splits the text, NextCodepoint
 * decodes it and GlyphFor supplies each glyph, so their widths agree. No kerning is applied; a
 * line is as wide as the sum of its advances.
 */
#include "engine/render/FontAtlas.h"

#include "engine/core/FileBytes.h"

#include <algorithm>
#include <iterator>
#include <stb_truetype.h>

namespace pa {

namespace {
// Codepoints 32 to 255 are baked, 224 glyphs in all; GlyphFor's index depends on the table
// starting at kFirst.
constexpr std::uint32_t kFirst = 32;
constexpr std::uint32_t kLast = 255;
constexpr float kBakeHeight = 48.0f;
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;

// Decodes one UTF-8 sequence starting at text[i], advancing i; malformed bytes read as '?'.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence. The caller must pass i below text.size(), since text[i] is read
    // unchecked.
    int extra = c < 0x80             ? 0
                : (c & 0xE0) == 0xC0 ? 1
                : (c & 0xF0) == 0xE0 ? 2
                : (c & 0xF8) == 0xF0 ? 3
                                     : -1;
    // Also catches a sequence cut off by the end of the text. Only one byte is skipped, so the
    // loop over the text still moves on.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return '?';
    }
    // The mask drops the length bits: 0x1F, 0x0F or 0x07 for one, two or three extra bytes. For C3
    // A9 it leaves 3, and (3 << 6) | 0x29 gives 233.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh:
        // C3 41 reads as '?' and then 'A'.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& path, std::string& error) {
    std::string bytes;
    if (const FileRead read = ReadFileBytes(path, bytes); read != FileRead::Ok) {
        error = "font file '" + path.string() + "' " +
                (read == FileRead::CannotOpen ? std::string("cannot be opened")
                                              : FileReadProblem(read));
        return nullptr;
    }
    // `info` keeps pointing into this copy, so it has to live until the metrics have been read.
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    stbtt_fontinfo info;
    // The empty check comes first because the offset lookup reads the file's first bytes. Index 0
    // is the first font of a collection.
    if (data.empty() || stbtt_GetFontOffsetForIndex(data.data(), 0) < 0 ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "font file '" + path.string() + "' is not a TrueType font";
        return nullptr;
    }

    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->m_width = kAtlasWidth;
    atlas->m_height = kAtlasHeight;
    atlas->m_pixels.assign(static_cast<std::size_t>(kAtlasWidth * kAtlasHeight), 0);

    std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows; the 2 pixels of padding keep filtered sampling from
    // picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, atlas->m_pixels.data(), kAtlasWidth, kAtlasHeight, 0, 2, nullptr)) {
        error = "font file '" + path.string() + "': cannot start baking";
        return nullptr;
    }
    int packedOk = stbtt_PackFontRange(&pack, data.data(), 0, kBakeHeight, static_cast<int>(kFirst),
                                       static_cast<int>(packed.size()), packed.data());
    stbtt_PackEnd(&pack);
    if (!packedOk) {
        error = "font file '" + path.string() + "': its glyphs do not fit the atlas";
        return nullptr;
    }

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // This scale makes ascent minus descent span kBakeHeight, the size the glyphs were packed at.
    // An ascent of 1536 and a descent of -512 font units give 0.75 and -0.25, so descent stays
    // negative.
    float scale = stbtt_ScaleForPixelHeight(&info, kBakeHeight);
    atlas->m_ascent = static_cast<float>(ascent) * scale / kBakeHeight;
    atlas->m_descent = static_cast<float>(descent) * scale / kBakeHeight;
    atlas->m_lineGap = static_cast<float>(lineGap) * scale / kBakeHeight;

    atlas->m_glyphs.resize(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = atlas->m_glyphs[i];
        // stb lays glyphs out with y down from the baseline; text units have y up.
        g.offsetMin = {p.xoff / kBakeHeight, -p.yoff2 / kBakeHeight};
        // Flipping y swaps the edges, so the top comes from yoff: -36 pixels becomes 0.75 above
        // the baseline.
        g.offsetMax = {p.xoff2 / kBakeHeight, -p.yoff / kBakeHeight};
        // The atlas is not flipped: v grows downwards, so uvMin.y belongs to the glyph's top edge
        // while offsetMin.y is its bottom.
        g.uvMin = {static_cast<float>(p.x0) / kAtlasWidth, static_cast<float>(p.y0) / kAtlasHeight};
        g.uvMax = {static_cast<float>(p.x1) / kAtlasWidth, static_cast<float>(p.y1) / kAtlasHeight};
        g.advance = p.xadvance / kBakeHeight;
    }
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(std::uint32_t codepoint) const {
    // Whatever was not baked is drawn as '?', which keeps the index inside the table.
    if (codepoint < kFirst || codepoint > kLast) codepoint = '?';
    return m_glyphs[codepoint - kFirst];
}

float FontAtlas::LineWidth(std::string_view line) const {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size();)
        width += GlyphFor(NextCodepoint(line, i)).advance;
    return width;
}

// The views point into `text`, which must outlive them. Empty lines are kept: "a\n\nb" gives
// three, a final newline adds an empty one, and empty text gives one.
std::vector<std::string_view> FontAtlas::Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

glm::vec2 FontAtlas::Measure(std::string_view text) const {
    const std::vector<std::string_view> lines = Lines(text);
    float widest = 0.0f;
    for (std::string_view line : lines)
        widest = std::max(widest, LineWidth(line));
    const float lineHeight = m_ascent - m_descent + m_lineGap;
    // The gap counts only between lines, so the one after the last line is taken off again.
    return {widest, lineHeight * static_cast<float>(lines.size()) - m_lineGap};
}

// Breaks greedily at spaces and keeps the text's own line breaks. A word is never split, so one
// wider than maxWidth stands alone on a line and overruns it.
std::string FontAtlas::Wrap(std::string_view text, float maxWidth) const {
    std::string out;
    out.reserve(text.size() + 8);
    const float space = GlyphFor(' ').advance;
    for (std::string_view line : Lines(text)) {
        if (!out.empty()) out += '\n';
        float width = 0.0f;
        bool lineEmpty = true;
        std::size_t start = 0;
        // The <= lets a trailing space yield one last empty word, which keeps that space in the
        // output.
        while (start <= line.size()) {
            std::size_t end = line.find(' ', start);
            if (end == std::string_view::npos) end = line.size();
            std::string_view word = line.substr(start, end - start);
            float w = LineWidth(word);
            // The space counts too: with words 1.0 wide and a space of 0.25, two words need 2.25;
            // a maxWidth of exactly 2.25 keeps them together.
            if (!lineEmpty && width + space + w > maxWidth) {
                out += '\n';
                width = 0.0f;
                lineEmpty = true;
            }
            if (!lineEmpty) {
                out += ' ';
                width += space;
            }
            out += word;
            width += w;
            lineEmpty = false;
            start = end + 1;
        }
    }
    return out;
}

// Appends to `out` without clearing it and returns the widest line's width. Each line is aligned
// by itself around x = 0: starting there, centred on it or ending at it.
float FontAtlas::Layout(std::string_view text, TextAlign align, std::vector<GlyphQuad>& out) const {
    const std::vector<std::string_view> lines = Lines(text);
    const float lineHeight = m_ascent - m_descent + m_lineGap;
    // With ascent 0.75, descent -0.25 and no gap, two lines make a block 2 high; the baselines
    // fall at 0.25 and -0.75, and the block spans 1 to -1.
    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - m_lineGap;
    // The first baseline sits one ascent below the block's top; the block is centred on y = 0.
    float baseline = blockHeight * 0.5f - m_ascent;
    float widest = 0.0f;
    for (std::string_view line : lines) {
        float width = LineWidth(line);
        widest = std::max(widest, width);
        float x = align == TextAlign::Left     ? 0.0f
                  : align == TextAlign::Center ? -width * 0.5f
                                               : -width;
        for (std::size_t i = 0; i < line.size();) {
            const Glyph& g = GlyphFor(NextCodepoint(line, i));
            // A glyph without width, such as a space, gets no quad but still moves the pen.
            if (g.offsetMax.x > g.offsetMin.x) {
                out.push_back({{x + g.offsetMin.x, baseline + g.offsetMin.y},
                               {x + g.offsetMax.x, baseline + g.offsetMax.y},
                               g.uvMin,
                               g.uvMax});
            }
            x += g.advance;
        }
        baseline -= lineHeight;
    }
    return widest;
}

} // namespace pa
