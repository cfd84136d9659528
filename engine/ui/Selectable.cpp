/*
 * Turns the interactable and pressed flags into a tint on one graphic. State and colour changes
 * are stored first and then end in ApplyTint, which works the tint out afresh from the current
 * fields.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Dropped here so that enabling the control again does not show a press from before.
    m_pressed = false;
    ApplyTint();
}

void Selectable::SetInteractable(bool on) {
    if (m_interactable == on) return;
    m_interactable = on;
    if (!on) m_pressed = false;
    ApplyTint();
}

bool Selectable::IsInteractive() const {
    return m_interactable && isActiveAndEnabled();
}

Graphic* Selectable::targetGraphic() const {
    // The fallback is looked up on each call and not stored, so the result is null when the object
    // has no Graphic either.
    if (Graphic* g = m_targetGraphic.get()) return g;
    return object().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The old graphic would otherwise keep its last state tint, as ApplyTint only writes to the
    // current target.
    if (Graphic* old = targetGraphic(); old && old != g) old->SetTint(Color(1.0f));
    m_targetGraphic = g;
    ApplyTint();
}

void Selectable::SetNormalColor(const Color& c) {
    m_normalColor = c;
    ApplyTint();
}

void Selectable::SetPressedColor(const Color& c) {
    m_pressedColor = c;
    ApplyTint();
}

void Selectable::SetDisabledColor(const Color& c) {
    m_disabledColor = c;
    ApplyTint();
}

void Selectable::PointerPress(const UiPointer&) {
    if (!IsInteractive()) return;
    m_pressed = true;
    ApplyTint();
}

void Selectable::PointerRelease(const UiPointer&, bool) {
    m_pressed = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    // Not interactable outranks pressed.
    if (!m_interactable)
        g->SetTint(m_disabledColor);
    else
        g->SetTint(m_pressed ? m_pressedColor : m_normalColor);
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Group("Interaction")
        .Field("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Field("targetGraphic", &Selectable::m_targetGraphic)
        .Field("normalColor", &Selectable::normalColor, &Selectable::SetNormalColor)
        .Field("pressedColor", &Selectable::pressedColor, &Selectable::SetPressedColor)
        .Field("disabledColor", &Selectable::disabledColor, &Selectable::SetDisabledColor);
}

} // namespace pa
