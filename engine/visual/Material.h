#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace pa {

template <class T> class TypeBuilder;

/// How a surface looks: a base colour (with alpha), alpha blending, an optional texture and an
/// emission that is added regardless of light. A data asset shared by every renderer that names
/// it; renderers that change their look work on their own copy (MeshRenderer::material()).
///
/// A surface is drawn blended when `transparent` is set or its alpha is below 1, so fading an
/// opaque material's alpha (a tween) does fade it.
class Material : public Asset {
public:
    static void Describe(TypeBuilder<Material>& t);

    /// The base colour, alpha included.
    const Color& color() const { return m_color; }
    /// Sets the base colour (a tween target).
    void SetColor(const Color& color) { m_color = color; }
    /// The base colour's alpha.
    float alpha() const { return m_color.a; }
    /// Sets only the alpha (a tween target).
    void SetAlpha(float alpha) { m_color.a = alpha; }

    /// Whether the material is authored as see-through.
    bool transparent() const { return m_transparent; }
    /// Marks the material as see-through (alpha blended).
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    /// Whether the renderer blends it: authored transparent, or faded below full alpha.
    bool blended() const { return m_transparent || m_color.a < 1.0f; }

    /// Picture file multiplied with the colour (empty: none).
    const std::string& texture() const { return m_texture; }
    /// Sets the picture file.
    void SetTexture(std::string path) { m_texture = std::move(path); }

    /// Light the surface gives off (rgb; added after lighting).
    const Color& emission() const { return m_emission; }
    /// Sets the emission.
    void SetEmission(const Color& emission) { m_emission = emission; }

private:
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_transparent = false;
    std::string m_texture;
    Color m_emission{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace pa
