#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace pa {

/// A control clicked by a press and a release over it. A click runs the calls bound in the scene
/// file, then the listeners added in code.
class Button : public Selectable {
public:
    /// Listeners of the click.
    UiEvent<>& onClick() { return m_onClick; }
    /// Calls bound in the scene file ("onClick": [{"target", "method"}]).
    const std::vector<UiBinding>& clickBindings() const { return m_clickBindings; }
    /// Adds a bound call, as a scene file does.
    void AddClickBinding(UiBinding binding);

    /// Runs a click now when the button is interactive (bots and keyboard shortcuts use it).
    void Click();

    static void Describe(TypeBuilder<Button>& t);

protected:
    void PointerRelease(const UiPointer& p, bool over) override;

private:
    UiEvent<> m_onClick;
    std::vector<UiBinding> m_clickBindings;
};

} // namespace pa
