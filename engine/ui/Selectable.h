#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPointer.h"

namespace pa {

class UiSystem;

/// The base of controls the pointer operates (Button, Slider): the interactable flag and the
/// state tints of the target graphic. A press on a graphic goes to the nearest control on its
/// object or above it that is interactive; a disabled or non-interactable control lets it pass.
class Selectable : public Component {
public:
    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    void OnEnable() override;
    void OnDisable() override;

    /// Whether the control reacts to the pointer.
    bool interactable() const { return m_interactable; }
    /// Sets whether the control reacts to the pointer (a held press is dropped without effect).
    void SetInteractable(bool on);
    /// True when the pointer reaches it: interactable, enabled and active.
    bool IsInteractive() const;
    /// True while a press that began on the control is held.
    bool isPressed() const { return m_pressed; }

    /// The graphic tinted to show the state (none: the first graphic on the control's object).
    Graphic* targetGraphic() const;
    /// Sets the graphic tinted to show the state.
    void SetTargetGraphic(Graphic* g);
    /// Tint when idle.
    const Color& normalColor() const { return m_normalColor; }
    /// Sets the idle tint.
    void SetNormalColor(const Color& c);
    /// Tint while pressed.
    const Color& pressedColor() const { return m_pressedColor; }
    /// Sets the pressed tint.
    void SetPressedColor(const Color& c);
    /// Tint while not interactable.
    const Color& disabledColor() const { return m_disabledColor; }
    /// Sets the non-interactable tint.
    void SetDisabledColor(const Color& c);

    static void Describe(TypeBuilder<Selectable>& t);

protected:
    friend class UiSystem;
    /// A press landed on the control.
    virtual void PointerPress(const UiPointer& p);
    /// The press that began on the control is still held (every later frame).
    virtual void PointerDrag(const UiPointer&) {}
    /// The press ended; over is true when it ended over this control.
    virtual void PointerRelease(const UiPointer& p, bool over);
    /// Writes the tint of the current state into the target graphic.
    void ApplyTint();

private:
    bool m_interactable = true;
    bool m_pressed = false;
    Ref<Graphic> m_targetGraphic;
    Color m_normalColor{1.0f};
    Color m_pressedColor = kPressedTint;
    Color m_disabledColor = kDisabledTint;
};

} // namespace pa
