#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace pa {

/// Highlights the meshes of its object and its children: an outline of a colour and width drawn
/// around them, and a fill colour drawn over them (transparent by default). Switched on and off
/// with the component's enabled flag.
class Outline : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    /// Name of the fill colour property of the fill pass.
    static constexpr std::string_view kFillColorProperty = "_PublicColor";
    /// Name of the outline colour property.
    static constexpr std::string_view kOutlineColorProperty = "_OutlineColor";

    static void Describe(TypeBuilder<Outline>& t);

    /// The outline's colour.
    const Color& outlineColor() const { return m_outlineColor; }
    /// Sets the outline's colour.
    void SetOutlineColor(const Color& color) { m_outlineColor = color; }
    /// Width in pixels of a 960-pixel-high screen (scaled with the screen).
    float outlineWidth() const { return m_outlineWidth; }
    /// Sets the width.
    void SetOutlineWidth(float width) { m_outlineWidth = width; }
    /// The colour drawn over the object ("_PublicColor").
    const Color& fillColor() const { return m_fillColor; }
    /// Sets the fill colour.
    void SetFillColor(const Color& color) { m_fillColor = color; }

    /// Sets a colour property by name ("_PublicColor", "_OutlineColor"); false for other names.
    bool SetColor(std::string_view property, const Color& color);

private:
    Color m_outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_outlineWidth = 4.0f;
    Color m_fillColor{1.0f, 1.0f, 1.0f, 0.0f};
};

} // namespace pa
