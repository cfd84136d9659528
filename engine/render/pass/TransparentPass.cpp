/*
 * Orders the blended meshes by their distance along the camera's forward axis and batches them in
 * that order for Draw.
 */
#include "engine/render/pass/TransparentPass.h"

#include "engine/render/DrawList.h"
#include "engine/render/pass/FrameContext.h"
#include "engine/visual/Material.h"

#include <algorithm>

namespace pa {

void TransparentPass::Gather(const DrawList& list, const FrameContext& frame,
                             MeshPainter& painter) {
    m_order.clear();
    m_batches.clear();
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshDraw& d = list.meshes[i];
        // Column 3 of the model matrix is the mesh's origin, so one depth stands for the whole
        // mesh: origins 5 and 9 ahead draw 9 first.
        if (d.material && d.material->blended())
            m_order.emplace_back(glm::dot(Vec3(d.model[3]) - frame.eye, frame.forward), i);
    }
    std::sort(m_order.begin(), m_order.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, index] : m_order) {
        const MeshDraw& d = list.meshes[index];
        // The material needs no null check here, since only meshes with one entered m_order.
        painter.Add(m_batches, d.shape, frame.TextureOf(d), d.model, d.material->color(),
                    d.material->emission());
    }
}

int TransparentPass::Draw(const MeshPainter& painter) const {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    return painter.Draw(m_batches, MeshMode::Lit);
}

} // namespace pa
