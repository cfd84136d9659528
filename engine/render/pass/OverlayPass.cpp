/*
 * Turns lines and labels into quads and particles into spots, then draws them blended over the
 * scene. Gather remembers which quad runs and spots it appended to the shared painters, and Draw
 * replays just those ranges. Gather must therefore come first, with the same painters.
 */
#include "engine/render/pass/OverlayPass.h"

#include "engine/render/DrawList.h"
#include "engine/render/gl/QuadPainter.h"
#include "engine/render/gl/SpotPainter.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/pass/FrameContext.h"

namespace pa {

void OverlayPass::Gather(const DrawList& list, const FrameContext& frame, const FontAtlas& font,
                         GLuint fontTexture, SpotPainter& spots, QuadPainter& quads) {
    m_firstRun = quads.StartPass();
    for (const LineDraw& l : list.lines) {
        const Vec3 along = l.to - l.from;
        if (glm::dot(along, along) < 1e-12f) continue;
        // The cross product is perpendicular to both the line and the direction from its midpoint
        // to the eye, which turns the band's flat side to the camera.
        Vec3 side = glm::cross(along, frame.eye - (l.from + l.to) * 0.5f);
        // A line pointing straight at the eye has no sideways direction, and normalizing a zero
        // vector would give NaN.
        if (glm::dot(side, side) < 1e-12f) continue;
        // Half the width goes to each side: a width of 0.2 puts the edges 0.1 from the line.
        side = glm::normalize(side) * (l.width * 0.5f);
        quads.Begin(frame.textures->white(), false);
        quads.Quad(l.from - side, l.to - side, l.to + side, l.from + side, {0, 0}, {1, 1}, l.color);
        quads.End();
    }
    for (const LabelDraw& label : list.labels) {
        m_glyphs.clear();
        font.Layout(*label.text, TextAlign::Center, m_glyphs);
        const Vec3 right = (label.faceCamera ? frame.right : label.rotation * kRight) * label.size;
        const Vec3 up = (label.faceCamera ? frame.up : label.rotation * kUp) * label.size;
        quads.Begin(fontTexture, true);
        auto letters = [&](const Vec3& at, const Color& color) {
            for (const GlyphQuad& q : m_glyphs) {
                const Vec3 a = at + right * q.min.x + up * q.min.y;
                const Vec3 b = at + right * q.max.x + up * q.min.y;
                const Vec3 c = at + right * q.max.x + up * q.max.y;
                const Vec3 d = at + right * q.min.x + up * q.max.y;
                // Atlas rows run from the top: a glyph's bottom edge is its larger v.
                quads.Quad(a, b, c, d, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, color);
            }
        };
        if (label.outlineWidth > 0.0f) {
            // The rim: the letters in the outline colour, shifted eight ways in the label's plane.
            const Vec3 x = glm::normalize(right) * label.outlineWidth;
            const Vec3 y = glm::normalize(up) * label.outlineWidth;
            for (const Vec3& shift : {-x, x, -y, y, -x - y, x + y, -x + y, x - y})
                letters(label.position + shift, label.outlineColor);
        }
        // Added after the rim so the letters blend over it.
        letters(label.position, label.color);
        quads.End();
    }
    m_endRun = quads.runCount();
    m_particles = list.particles.size();
    for (std::size_t i = 0; i < list.particles.size(); ++i) {
        const ParticleDraw& p = list.particles[i];
        const std::size_t index = spots.Add(p.position, p.size, p.color);
        // Draw takes this index and a count, so the particles must stay consecutive in the spot
        // painter.
        if (i == 0) m_firstParticle = index;
    }
}

int OverlayPass::Draw(const FrameContext& frame, const SpotPainter& spots,
                      const QuadPainter& quads) const {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    int calls = quads.Draw(frame, m_firstRun, m_endRun);
    calls += spots.Draw(frame, m_firstParticle, m_particles, frame.right, frame.up, false);
    return calls;
}

} // namespace pa
