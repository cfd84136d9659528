#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pa {

/// A scene's look beyond its light: ambient light, distance fog, and the soft blob shadows that
/// renderers with `castShadow` drop onto the ground plane (y = `shadowPlaneHeight`).
/// The first enabled one of the loaded scenes is used; without one the defaults below apply.
class RenderSettings : public Component {
public:
    /// How dark blob shadows are where no settings say otherwise.
    static constexpr float kDefaultShadowStrength = 0.4f;

    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<RenderSettings>& t);

    /// Light that reaches every surface (rgb).
    const Color& ambientColor() const { return m_ambientColor; }
    /// Sets the ambient light.
    void SetAmbientColor(const Color& color) { m_ambientColor = color; }
    /// Whether distant surfaces fade into the fog colour.
    bool fog() const { return m_fog; }
    /// Switches fog.
    void SetFog(bool fog) { m_fog = fog; }
    /// Colour far surfaces fade to.
    const Color& fogColor() const { return m_fogColor; }
    /// Sets the fog colour.
    void SetFogColor(const Color& color) { m_fogColor = color; }
    /// Distance from the camera where fog starts.
    float fogStart() const { return m_fogStart; }
    /// Distance from the camera where fog is complete.
    float fogEnd() const { return m_fogEnd; }
    /// Sets where fog starts and ends.
    void SetFogRange(float start, float end) {
        m_fogStart = start;
        m_fogEnd = end;
    }

    /// Height of the ground plane blob shadows lie on.
    float shadowPlaneHeight() const { return m_shadowPlaneHeight; }
    /// Sets the ground plane's height.
    void SetShadowPlaneHeight(float y) { m_shadowPlaneHeight = y; }
    /// Darkness of a blob shadow right under its object (0 none .. 1 black).
    float shadowStrength() const { return m_shadowStrength; }
    /// Sets the darkness.
    void SetShadowStrength(float strength) { m_shadowStrength = strength; }

private:
    Color m_ambientColor{0.36f, 0.38f, 0.42f, 1.0f};
    bool m_fog = false;
    Color m_fogColor{0.75f, 0.82f, 0.9f, 1.0f};
    float m_fogStart = 20.0f;
    float m_fogEnd = 60.0f;
    float m_shadowPlaneHeight = 0.0f;
    float m_shadowStrength = kDefaultShadowStrength;
};

} // namespace pa
