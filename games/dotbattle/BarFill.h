#pragma once

#include "engine/core/Component.h"

namespace Mathc3 {

/// The fill of a bar drawn in the world (a fighter's floating health bar): a mesh stretched from
/// the bar's left end to a fraction of its full width, in a colour of its own.
class BarFill : public pa::Component {
public:
    /// Describes the fields for scene files.
    static void Describe(pa::TypeBuilder<BarFill>& t);

    /// Keeps the full width and the left end of the bar as authored.
    void Awake() override;

    /// The shown fraction, 0 to 1.
    float fillAmount() const { return m_fillAmount; }
    /// Shows a fraction of the bar (clamped to 0..1).
    void SetFillAmount(float amount);
    /// The fill's colour.
    const pa::Color& color() const { return m_color; }
    /// Colours the fill.
    void SetColor(const pa::Color& color);

private:
    void Apply();

    float m_fillAmount = 1.0f;
    pa::Color m_color{1.0f};
    float m_fullWidth = 1.0f;
    float m_centreX = 0.0f;
};

} // namespace Mathc3
