/*
 * Records two sets of batches from the outline list, shells and fills, and draws each through its
 * own call. DrawShells goes over the shells twice, first into the stencil alone and then in
 * colour, while DrawFills blends a flat colour over the meshes.
 */
#include "engine/render/pass/OutlinePass.h"

#include "engine/render/DrawList.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/pass/FrameContext.h"

namespace pa {

void OutlinePass::Gather(const DrawList& list, const FrameContext& frame, MeshPainter& painter) {
    m_shells.clear();
    m_fills.clear();
    const GLuint white = frame.textures->white();
    for (const OutlineDraw& o : list.outlines) {
        // The last argument, which the opaque pass uses for emission, carries the width in x here.
        if (o.color.a > 0.0f && o.width > 0.0f)
            painter.Add(m_shells, o.shape, white, o.model, o.color, Vec4(o.width, 0, 0, 0));
    }
    for (const OutlineDraw& o : list.outlines) {
        if (o.fill.a > 0.0f)
            painter.Add(m_fills, o.shape, white, o.model, o.fill, Vec4(o.width, 0, 0, 0));
    }
}

int OutlinePass::DrawShells(const MeshPainter& painter) const {
    if (m_shells.empty()) return 0;
    // Mark the highlighted meshes in the stencil, then draw their shells around the marks.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    // The value is replaced only where the depth test passes too, so hidden parts get no mark.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    int calls = painter.Draw(m_shells, MeshMode::Flat);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // From here only unmarked pixels are coloured, which leaves a rim around the mesh.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    calls += painter.Draw(m_shells, MeshMode::Shell);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    return calls;
}

int OutlinePass::DrawFills(const MeshPainter& painter) const {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    return painter.Draw(m_fills, MeshMode::Flat);
}

} // namespace pa
