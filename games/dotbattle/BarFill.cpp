#include "games/dotbattle/BarFill.h"

#include "engine/core/TypeBuilder.h"
#include "engine/visual/MeshRenderer.h"

#include <algorithm>

namespace Mathc3 {

void BarFill::Describe(pa::TypeBuilder<BarFill>& t) {
    // Plain members, not the setters: those reshape the bar from the width Awake records, which a
    // file read or a clone happens before.
    t.Field("m_fillAmount", &BarFill::m_fillAmount).Range(0.0f, 1.0f);
    t.Field("m_color", &BarFill::m_color);
}

void BarFill::Awake() {
    m_fullWidth = transform().localScale().x;
    m_centreX = transform().localPosition().x;
    Apply();
}

void BarFill::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
    Apply();
}

void BarFill::SetColor(const pa::Color& color) {
    m_color = color;
    Apply();
}

void BarFill::Apply() {
    // Shrinks toward the left end: the centre moves left by half of what the width loses.
    pa::Vec3 scale = transform().localScale();
    scale.x = m_fullWidth * m_fillAmount;
    transform().SetLocalScale(scale);
    pa::Vec3 at = transform().localPosition();
    at.x = m_centreX - 0.5f * m_fullWidth * (1.0f - m_fillAmount);
    transform().SetLocalPosition(at);
    if (auto* mesh = object().GetComponent<pa::MeshRenderer>()) mesh->material().SetColor(m_color);
}

} // namespace Mathc3
