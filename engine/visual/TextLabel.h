#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace pa {

/// Text shown in the world at its object (unit counts, health, powers), centred on the object
/// and turned to face the camera unless `faceCamera` is off (then it faces along the object's
/// -z, readable from a camera looking along +z).
class TextLabel : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<TextLabel>& t);

    /// The text shown.
    const std::string& text() const { return m_text; }
    /// Changes the text shown.
    void SetText(std::string text) { m_text = std::move(text); }
    /// Colour of the letters.
    const Color& color() const { return m_color; }
    /// Sets the colour.
    void SetColor(const Color& color) { m_color = color; }
    /// Height of one line in world units (before the object's scale).
    float size() const { return m_size; }
    /// Sets the line height.
    void SetSize(float size) { m_size = size; }
    /// Whether the label turns to the camera.
    bool faceCamera() const { return m_faceCamera; }
    /// Switches turning to the camera.
    void SetFaceCamera(bool face) { m_faceCamera = face; }
    /// Whether a rim of outlineColor is drawn around the letters, so they read on any ground.
    bool outline() const { return m_outline; }
    /// Switches the outline.
    void SetOutline(bool on) { m_outline = on; }
    /// Colour of the outline.
    const Color& outlineColor() const { return m_outlineColor; }
    /// Sets the outline colour.
    void SetOutlineColor(const Color& color) { m_outlineColor = color; }
    /// Thickness of the outline as a share of the line height, so it grows with the label.
    float outlineWidth() const { return m_outlineWidth; }
    /// Sets the outline thickness (share of the line height).
    void SetOutlineWidth(float width) { m_outlineWidth = width; }

private:
    std::string m_text;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_size = 0.5f;
    bool m_faceCamera = true;
    bool m_outline = false;
    Color m_outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_outlineWidth = 0.08f;
};

} // namespace pa
