/*
 * Turns a draw list's shadows and decals into ranges of the painters' shared streams, then draws
 * those ranges. Gather has to run before Draw, which takes its ranges from the indices and counts
 * Gather left in the members. Shadows go through the spot painter and are drawn before the decals,
 * which go through the quad painter.
 */
#include "engine/render/pass/SurfacePass.h"

#include "engine/render/DrawList.h"
#include "engine/render/gl/QuadPainter.h"
#include "engine/render/gl/SpotPainter.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/pass/FrameContext.h"

namespace pa {

namespace {
constexpr float kDecalLift = 0.002f;
constexpr float kShadowLift = 0.01f;
} // namespace

void SurfacePass::Gather(const DrawList& list, const FrameContext& frame, SpotPainter& spots,
                         QuadPainter& quads) {
    m_shadows = list.shadows.size();
    for (std::size_t i = 0; i < list.shadows.size(); ++i) {
        const ShadowDraw& s = list.shadows[i];
        const std::size_t index = spots.Add(s.position + Vec3(0.0f, kShadowLift, 0.0f),
                                            s.radius * 2.0f, Color(0.0f, 0.0f, 0.0f, s.strength));
        // The first index is enough because the shadows are added back to back. With no shadows it
        // keeps its old value, and m_shadows is 0.
        if (i == 0) m_firstShadow = index;
    }
    m_firstRun = quads.StartPass();
    for (const DecalDraw& d : list.decals) {
        quads.Begin(d.texture ? frame.Texture(*d.texture) : frame.textures->white(), false);
        const Vec3 right = d.rotation * kRight * (d.size.x * 0.5f);
        const Vec3 up = d.rotation * kUp * (d.size.y * 0.5f);
        // Lifted a hair against the projection, towards whoever painted it.
        const Vec3 c = d.position - d.rotation * kForward * kDecalLift;
        quads.Quad(c - right - up, c + right - up, c + right + up, c - right + up, {0, 0}, {1, 1},
                   d.color);
        quads.End();
    }
    m_endRun = quads.runCount();
}

int SurfacePass::Draw(const FrameContext& frame, const SpotPainter& spots,
                      const QuadPainter& quads) const {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDisable(GL_CULL_FACE);
    // Shadows lie flat: spread along the world's x and z.
    int calls = spots.Draw(frame, m_firstShadow, m_shadows, kRight, kForward, true);
    calls += quads.Draw(frame, m_firstRun, m_endRun);
    // Only the offset is undone here: blending on, depth writes off and culling off stay set for
    // whatever is drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return calls;
}

} // namespace pa
