/*
 * Resolves what each material slot draws by keeping two parallel lists: the shared assets, and
 * private copies made on demand by material(). The copies' list may be shorter than the shared
 * one, so a missing entry and a null one both mean the slot is still shared.
 */
#include "engine/visual/MeshRenderer.h"

#include "engine/core/TypeBuilder.h"
#include "engine/visual/DrawScene.h"

namespace pa {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh, &MeshRenderer::SetMesh)
        .Field("materials", &MeshRenderer::m_materials)
        .Field("castShadow", &MeshRenderer::castShadow, &MeshRenderer::SetCastShadow);
}

void MeshRenderer::CopyRunTimeState(const Component& source) {
    // The cast relies on source being a MeshRenderer.
    const auto& from = static_cast<const MeshRenderer&>(source);
    m_own.clear();
    m_own.resize(from.m_own.size());
    for (std::size_t i = 0; i < from.m_own.size(); ++i) {
        // Each copy is cloned so later edits on either renderer stay separate; slots without one
        // stay null.
        if (from.m_own[i]) m_own[i] = std::make_unique<Material>(*from.m_own[i]);
    }
    m_image = from.m_image;
}

Material& MeshRenderer::material(std::size_t slot) {
    if (m_materials.size() <= slot) m_materials.resize(slot + 1);
    if (m_own.size() < m_materials.size()) m_own.resize(m_materials.size());
    if (!m_own[slot]) {
        // An empty slot gets a default material, so the returned reference is always valid until
        // the slot's copy is dropped.
        const Material* shared = m_materials[slot].get();
        m_own[slot] = shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>();
    }
    return *m_own[slot];
}

Material* MeshRenderer::sharedMaterial(std::size_t slot) const {
    return slot < m_materials.size() ? m_materials[slot].get() : nullptr;
}

void MeshRenderer::SetMaterial(std::size_t slot, AssetRef<Material> material) {
    if (m_materials.size() <= slot) m_materials.resize(slot + 1);
    m_materials[slot] = material;
    if (slot < m_own.size()) m_own[slot].reset();
}

void MeshRenderer::SetMaterials(std::vector<AssetRef<Material>> materials) {
    m_materials = std::move(materials);
    m_own.clear();
}

bool MeshRenderer::hasOwnMaterial(std::size_t slot) const {
    return slot < m_own.size() && m_own[slot] != nullptr;
}

const Material* MeshRenderer::drawnMaterial(std::size_t slot) const {
    if (hasOwnMaterial(slot)) return m_own[slot].get();
    return sharedMaterial(slot);
}

void MeshRenderer::OnAttached() {
    DrawScene::Enter(DrawKind::Mesh, *this);
}

} // namespace pa
