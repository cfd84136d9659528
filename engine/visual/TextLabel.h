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

private:
    std::string m_text;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_size = 0.5f;
    bool m_faceCamera = true;
};

} // namespace pa
