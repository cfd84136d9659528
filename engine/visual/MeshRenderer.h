#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshShape.h"
#include "engine/visual/TextureImage.h"

#include <memory>
#include <vector>

namespace pa {

/// Draws one built-in mesh with one or more materials (each slot is drawn over the mesh in order).
///
/// Materials are shared assets. The first time a slot's look is changed through `material()`,
/// the renderer makes its own copy of that slot's material and draws that from then on; the
/// shared asset stays untouched and shared. Assigning a material to a slot drops the copy.
/// A clone of the object gets copies of its source's own materials, so it looks the same.
///
/// An image made at run time (a picture printed into a cloth, say) can be laid over the mesh's
/// texture coordinates: it is drawn instead of every slot's texture file, tinted by the slot's
/// colour as a texture is.
class MeshRenderer : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<MeshRenderer>& t);
    /// Gives a clone its own copies of the source's own materials.
    void CopyRunTimeState(const Component& source) override;

    /// The shape drawn.
    MeshShape mesh() const { return m_mesh; }
    /// Changes the shape drawn.
    void SetMesh(MeshShape mesh) { m_mesh = mesh; }

    /// The renderer's own copy of the first material, made from the shared one on first call.
    Material& material() { return material(0); }
    /// The renderer's own copy of slot i's material (slots up to i are added when missing).
    Material& material(std::size_t slot);
    /// The shared asset in the first slot (nullptr when there is none).
    Material* sharedMaterial() const { return sharedMaterial(0); }
    /// The shared asset in slot i (nullptr when there is none).
    Material* sharedMaterial(std::size_t slot) const;
    /// Puts a shared material into the first slot, dropping the slot's own copy.
    void SetMaterial(AssetRef<Material> material) { SetMaterial(0, material); }
    /// Puts a shared material into slot i (added when missing), dropping the slot's own copy.
    void SetMaterial(std::size_t slot, AssetRef<Material> material);
    /// Replaces every slot with shared materials, dropping all own copies.
    void SetMaterials(std::vector<AssetRef<Material>> materials);
    /// Number of material slots.
    std::size_t materialCount() const { return m_materials.size(); }
    /// Whether slot i draws an own copy.
    bool hasOwnMaterial(std::size_t slot) const;
    /// What slot i draws: its own copy if made, else the shared asset (nullptr when empty).
    const Material* drawnMaterial(std::size_t slot) const;

    /// The image drawn instead of the materials' texture files (nullptr: their files).
    const std::shared_ptr<const TextureImage>& image() const { return m_image; }
    /// Lays an image over the mesh's texture coordinates (nullptr: back to the texture files).
    void SetImage(std::shared_ptr<const TextureImage> image) { m_image = std::move(image); }

    /// Whether the object casts a blob shadow (drawn by the renderer under the object).
    bool castShadow() const { return m_castShadow; }
    /// Switches the blob shadow.
    void SetCastShadow(bool cast) { m_castShadow = cast; }

private:
    MeshShape m_mesh = MeshShape::Cube;
    std::vector<AssetRef<Material>> m_materials;
    bool m_castShadow = false;
    std::vector<std::unique_ptr<Material>> m_own; // per slot; null while the slot is shared
    std::shared_ptr<const TextureImage> m_image;  // shared with the clones; never written here
};

} // namespace pa
