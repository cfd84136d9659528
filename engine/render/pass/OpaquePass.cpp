/*
 * Sorts the unblended meshes by shape and texture before adding them to the painter, so equal
 * pairs become neighbours; Draw then replays the batches kept from the latest Gather.
 */
#include "engine/render/pass/OpaquePass.h"

#include "engine/render/DrawList.h"
#include "engine/render/pass/FrameContext.h"
#include "engine/visual/Material.h"

#include <algorithm>

namespace pa {

void OpaquePass::Gather(const DrawList& list, const FrameContext& frame, MeshPainter& painter) {
    m_order.clear();
    m_batches.clear();
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshDraw& d = list.meshes[i];
        if (d.material && d.material->blended()) continue;
        const GLuint texture = frame.TextureOf(d);
        // Shape fills the high 32 bits and texture the low: shape 2 with texture 5 gives
        // 0x200000005, so sorting groups by shape first, then texture.
        m_order.emplace_back((std::uint64_t(d.shape) << 32) | texture, i);
    }
    std::sort(m_order.begin(), m_order.end());
    for (const auto& [key, index] : m_order) {
        const MeshDraw& d = list.meshes[index];
        const Color color = d.material ? d.material->color() : Color(1.0f);
        const Color emission = d.material ? d.material->emission() : Color(0.0f);
        painter.Add(m_batches, d.shape, static_cast<GLuint>(key & 0xFFFFFFFFu), d.model, color,
                    emission);
    }
}

int OpaquePass::Draw(const MeshPainter& painter) const {
    // Set explicitly because the blended passes leave blending on and depth writes off.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    return painter.Draw(m_batches, MeshMode::Lit);
}

} // namespace pa
