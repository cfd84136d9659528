/*
 * Turns laid-out interface items into textured triangles and draws them in item order, later items
 * over earlier ones. Draw first walks the items on the CPU: Use opens or continues a run for a
 * texture, and Rect, called directly or through Text for each glyph, appends vertices to that run.
 * It then uploads the whole stream once and issues one call per run that has vertices. The vertex
 * and run lists are rebuilt on each such pass, and Build must have succeeded before anything is
 * drawn.
 */
#include "engine/render/gl/UiPainter.h"

#include "engine/core/World.h"
#include "engine/render/AssetFile.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/ui/Sprite.h"

#include <array>

namespace pa {

namespace {
// The stride, the attribute offsets in Build and the order of values in Rect must all agree with
// this count.
constexpr int kFloats = 16; // position 2, uv 2, colour 4, local 2, shape 4, fill 2
// Passed in the shape slot to mark a quad as a glyph; plain quads pass 0 and shaped sprites their
// shape's number.
constexpr float kGlyph = -1.0f;
} // namespace

bool UiPainter::Build(std::string& error) {
    if (!m_program.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    m_screenUniform = m_program.Uniform("uScreen");
    m_textureUniform = m_program.Uniform("uTexture");
    glGenVertexArrays(1, &m_array);
    glGenBuffers(1, &m_buffer);
    glBindVertexArray(m_array);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto stride = static_cast<GLsizei>(kFloats * sizeof(float));
    // Pairs of component count and offset in floats: the fill pair, for example, starts at 14 and
    // ends the vertex at 16.
    const std::array<std::pair<GLint, std::size_t>, 6> layout = {
        {{2, 0}, {2, 2}, {4, 4}, {2, 8}, {4, 10}, {2, 14}}};
    for (GLuint i = 0; i < layout.size(); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, layout[i].first, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(layout[i].second * sizeof(float)));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

UiPainter::~UiPainter() {
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
    if (m_array) glDeleteVertexArrays(1, &m_array);
}

// Only the last run is compared, as joining an earlier one would change the drawing order:
// textures A, B, A make three runs. A new run starts at the current vertex, so after two quads,
// 192 floats / 16 gives vertex 12.
void UiPainter::Use(GLuint texture) {
    std::size_t vertex = m_vertices.size() / kFloats;
    if (m_runs.empty() || m_runs.back().texture != texture) m_runs.push_back({texture, vertex, 0});
}

// Needs an open run, so Use must come first. The position relative to the centre and the half size
// are in the same units as the rectangle, and the half size, shape, radius and fill are repeated
// on all six vertices.
void UiPainter::Rect(const UiRect& rect, Vec2 uvMin, Vec2 uvMax, const Color& color, float shape,
                     float radius, float fillMethod, float fillAmount) {
    const Vec2 half = rect.size() * 0.5f;
    const Vec2 centre = rect.center();
    auto corner = [&](float fx, float fy) {
        Vec2 p(fx ? rect.max.x : rect.min.x, fy ? rect.max.y : rect.min.y);
        Vec2 uv(fx ? uvMax.x : uvMin.x, fy ? uvMax.y : uvMin.y);
        Vec2 local = p - centre;
        m_vertices.insert(m_vertices.end(),
                          {p.x, p.y, uv.x, uv.y, color.r, color.g, color.b, color.a, local.x,
                           local.y, half.x, half.y, shape, radius, fillMethod, fillAmount});
    };
    // Two triangles that share the diagonal from the minimum to the maximum corner.
    corner(0, 0);
    corner(1, 0);
    corner(1, 1);
    corner(0, 0);
    corner(1, 1);
    corner(0, 1);
    m_runs.back().count += 6;
}

// Wraps, lays out and places the text once per call, so an outlined bold item goes through here
// ten times: eight outline copies, the text and its bold copy.
void UiPainter::Text(const UiDrawItem& item, const FontAtlas& font, Vec2 offset,
                     const Color& color) {
    // Kept between calls to reuse its storage, hence the clear before use.
    static thread_local std::vector<GlyphQuad> glyphs;
    glyphs.clear();
    // The alignment counts through a 3 x 3 grid row by row from the top left: 5 gives column 2 and
    // row 1, right-aligned at middle height.
    const int index = static_cast<int>(item.alignment);
    const int column = index % 3, row = index / 3;
    const TextAlign align = column == 0   ? TextAlign::Left
                            : column == 1 ? TextAlign::Center
                                          : TextAlign::Right;
    // The font measures in multiples of the font size, so widths are divided by it going in and
    // results multiplied by it coming out. The caller has checked that it is above zero.
    const float size = item.fontPixels;
    // Lines break between words to stay inside the rectangle.
    const std::string text = font.Wrap(item.text, item.rect.size().x / size);
    font.Layout(text, align, glyphs);
    const float blockHeight = font.Measure(text).y * size;
    // The anchor's height is the middle of the text block, with y growing upwards. In a rectangle
    // from 0 to 100, a block 40 high is anchored at 80 for the top row, 50 for the middle and 20
    // for the bottom.
    Vec2 anchor(column == 0   ? item.rect.min.x
                : column == 1 ? item.rect.center().x
                              : item.rect.max.x,
                row == 0   ? item.rect.max.y - blockHeight * 0.5f
                : row == 1 ? item.rect.center().y
                           : item.rect.min.y + blockHeight * 0.5f);
    anchor += offset;
    for (const GlyphQuad& g : glyphs) {
        UiRect r{anchor + g.min * size, anchor + g.max * size};
        // The v coordinates are swapped because a glyph's uvMax.y belongs to its lower edge, while
        // Rect puts its first uv at the bottom.
        Rect(r, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, color, kGlyph, 0.0f, 0.0f, 1.0f);
    }
}

int UiPainter::Draw(const std::vector<UiDrawItem>& items, int width, int height,
                    const FontAtlas& font, GLuint fontTexture, TextureCache& textures,
                    const World& world, Log& log) {
    if (items.empty() || !m_program.id()) return 0;
    m_vertices.clear();
    m_runs.clear();
    for (const UiDrawItem& item : items) {
        const Color color = item.color * item.tint;
        if (item.kind == UiDrawItem::Kind::Quad) {
            float shape = 0.0f, radius = 0.0f;
            GLuint texture = textures.white();
            if (const Sprite* sprite = item.sprite) {
                // A shaped sprite keeps the white texture and passes its shape and scaled corner
                // radius on; one without a shape shows its image.
                if (sprite->shape() != Sprite::Shape::None) {
                    shape = static_cast<float>(sprite->shape());
                    radius = sprite->cornerRadius() * item.pixelScale;
                } else {
                    texture = textures.Get(sprite->image(),
                                           ResolveAssetFile(world, sprite->image()), log);
                }
            }
            Use(texture);
            Rect(item.rect, {0, 0}, {1, 1}, color, shape, radius,
                 static_cast<float>(item.fillMethod), item.fillAmount);
        } else if (!item.text.empty() && item.fontPixels > 0.0f) {
            Use(fontTexture);
            if (item.outline && item.outlinePixels > 0.0f) {
                Color outline = item.outlineColor * item.tint;
                // The outline fades with the text: an outline alpha of 0.8 under a text alpha of
                // 0.5 becomes 0.4.
                outline.a *= color.a;
                const float o = item.outlinePixels;
                const Vec2 offsets[] = {{-o, 0},  {o, 0}, {0, -o}, {0, o},
                                        {-o, -o}, {o, o}, {-o, o}, {o, -o}};
                // The outline copies go into the stream before the text, so the text covers their
                // middle.
                for (Vec2 offset : offsets)
                    Text(item, font, offset, outline);
            }
            Text(item, font, {0, 0}, color);
            // Faux bold: the glyphs again, a little to the right.
            if (item.bold) Text(item, font, {item.fontPixels * 0.035f, 0}, color);
        }
    }
    glUseProgram(m_program.id());
    glUniform2f(m_screenUniform, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_textureUniform, 0);
    glBindVertexArray(m_array);
    // The vertex array already knows its buffer; this binding is for the upload below.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)),
                 m_vertices.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const Run& run : m_runs) {
        // A run can stay empty when its text yields no glyphs.
        if (run.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

} // namespace pa
