/*
 * Turns a press and release over the control into a click, which runs the bound calls and then the
 * code listeners, unless a bound call destroys the button first.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace pa {

void Button::AddClickBinding(UiBinding binding) {
    m_clickBindings.push_back(std::move(binding));
}

void Button::Click() {
    if (!IsInteractive()) return;
    World& w = world();
    // Reference and name are taken up front, since a bound call may destroy the button and its
    // object.
    const Ref<Button> self(this);
    const std::string name = object().name();
    // A copy: a bound method may add bindings or destroy this button.
    const std::vector<UiBinding> bindings = m_clickBindings;
    for (const UiBinding& b : bindings) {
        if (!b.Call()) {
            const std::string target = b.target ? "'" + b.target->name() + "'" : "a missing object";
            w.log().Warn("Button '" + name + "': no method " + b.method + " on " + target);
        }
        // The remaining calls and m_onClick belong to a button that no longer exists.
        if (!self) return;
    }
    m_onClick.Invoke();
}

void Button::PointerRelease(const UiPointer& p, bool over) {
    // Read before the base call, which may change the pressed state.
    const bool wasPressed = isPressed();
    Selectable::PointerRelease(p, over);
    if (wasPressed && over) Click();
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Inherit<Selectable>();
    t.Group("Events").Field("onClick", &Button::m_clickBindings);
}

} // namespace pa
