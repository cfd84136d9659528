#include "engine/render/pass/OutlinePass.h"

#include "engine/render/DrawList.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/pass/FrameContext.h"

#include <algorithm>

namespace pa {

void OutlinePass::Gather(const DrawList& list, const FrameContext& frame, MeshPainter& painter) {
    m_shells.clear();
    m_fills.clear();
    const GLuint white = frame.textures->white();
    // A figure's parts take turns between shapes in the scene's order, which would end a batch
    // at every part. Each shell is drawn in its own colour where the stencil leaves room, so the
    // shells of one shape can go together; a stable sort keeps their order within the shape.
    m_order.clear();
    for (std::size_t i = 0; i < list.outlines.size(); ++i) {
        const OutlineDraw& o = list.outlines[i];
        if (o.color.a > 0.0f && o.width > 0.0f) m_order.push_back(i);
    }
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
        return list.outlines[a].shape < list.outlines[b].shape;
    });
    for (std::size_t i : m_order) {
        const OutlineDraw& o = list.outlines[i];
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
