#pragma once

#include "engine/render/FontAtlas.h"
#include "engine/render/gl/Gl.h"

#include <cstddef>
#include <vector>

namespace pa {

class QuadPainter;
class SpotPainter;
struct DrawList;
struct FrameContext;

/// What floats in the scene over the surfaces: line bands turned to the camera, text labels and
/// particles; blended, depth-tested, not depth-written.
class OverlayPass {
public:
    /// Appends the list's lines, labels (laid out with the font) and particles to the painters.
    void Gather(const DrawList& list, const FrameContext& frame, const FontAtlas& font,
                GLuint fontTexture, SpotPainter& spots, QuadPainter& quads);
    /// Draws them; returns the draw calls issued.
    int Draw(const FrameContext& frame, const SpotPainter& spots, const QuadPainter& quads) const;

private:
    std::size_t m_firstRun = 0;
    std::size_t m_endRun = 0;
    std::size_t m_firstParticle = 0;
    std::size_t m_particles = 0;
    std::vector<GlyphQuad> m_glyphs;
};

} // namespace pa
