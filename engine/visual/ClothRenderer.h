#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshPainter.h"
#include "engine/visual/TextureImage.h"

#include <memory>

namespace pa {

class Cloth;
class StampPicture;

/// Draws the Cloth on its object as a two-sided surface with a texture of its own: the texture
/// starts in the cloth's colour and decal painters print into it, so prints ride and fold with
/// the cloth. The material (optional) gives the lighting extras (emission); its colour tints.
class ClothRenderer : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<ClothRenderer>& t);

    /// Texels along each side of the cloth's own texture.
    static constexpr int kMinTextureSize = 4;
    static constexpr int kMaxTextureSize = 1024;

    /// The colour the texture starts with.
    const Color& color() const { return m_color; }
    /// Sets the starting colour; the texture is cleared to it.
    void SetColor(const Color& color);
    /// Texels along each side of the texture.
    int textureSize() const { return m_textureSize; }
    /// Changes the texture's resolution (kMinTextureSize..kMaxTextureSize); prints are cleared.
    void SetTextureSize(int size);
    /// The shared material drawn with (nullptr: plain).
    AssetRef<Material> material() const { return m_material; }
    /// Sets the shared material.
    void SetMaterial(AssetRef<Material> material) { m_material = material; }

    /// The cloth drawn (nullptr when the object has none).
    const Cloth* cloth() const;
    /// The cloth's own texture, rows from the bottom (v up).
    const TextureImage& image() const { return *m_image; }
    /// Prints a stamp onto the cloth where it lies now; returns the texels printed.
    int Paint(const StampPicture& picture, const StampShot& shot);
    /// Clears every print.
    void ClearPrints();

private:
    Color m_color{1.0f};
    int m_textureSize = 256;
    AssetRef<Material> m_material;
    std::unique_ptr<TextureImage> m_image =
        std::make_unique<TextureImage>(m_textureSize, m_textureSize, m_color);
};

} // namespace pa
