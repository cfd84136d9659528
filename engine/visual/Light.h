#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pa {

/// The scene's directional light: it shines along its object's forward axis. The first enabled
/// light of the loaded scenes is used; without one the renderer lights from above and in front.
class Light : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<Light>& t);

    /// Colour of the light.
    const Color& color() const { return m_color; }
    /// Sets the colour.
    void SetColor(const Color& color) { m_color = color; }
    /// Strength of the light (multiplies the colour).
    float intensity() const { return m_intensity; }
    /// Sets the strength.
    void SetIntensity(float intensity) { m_intensity = intensity; }
    /// Direction the light travels, in world space.
    Vec3 direction() const;

private:
    Color m_color{1.0f, 0.96f, 0.9f, 1.0f};
    float m_intensity = 0.7f;
};

} // namespace pa
