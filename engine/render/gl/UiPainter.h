#pragma once

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/ui/UiDrawList.h"

#include <string>
#include <vector>

namespace pa {

class FontAtlas;
class TextureCache;
class Log;
class World;

/// Draws the interface's draw list over the frame: rectangles with colour, picture, shape and
/// fill; texts with alignment, faux bold and outline. Items keep their order; neighbours that
/// share a texture share a draw call.
class UiPainter {
public:
    /// Builds its program in the current GL context; false with `error` set on failure.
    bool Build(std::string& error);
    ~UiPainter();

    /// Draws the items on a screen of width x height pixels; returns the draw calls issued.
    int Draw(const std::vector<UiDrawItem>& items, int width, int height, const FontAtlas& font,
             GLuint fontTexture, TextureCache& textures, const World& world, Log& log);

private:
    void Rect(const UiRect& rect, Vec2 uvMin, Vec2 uvMax, const Color& color, float shape,
              float radius, float fillMethod, float fillAmount);
    void Text(const UiDrawItem& item, const FontAtlas& font, Vec2 offset, const Color& color);
    void Use(GLuint texture);

    ShaderProgram m_program;
    GLint m_screenUniform = -1;
    GLint m_textureUniform = -1;
    GLuint m_array = 0;
    GLuint m_buffer = 0;
    std::vector<float> m_vertices;
    struct Run {
        GLuint texture;
        std::size_t first;
        std::size_t count;
    };
    std::vector<Run> m_runs;
};

} // namespace pa
