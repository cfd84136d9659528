#pragma once

#include "engine/core/Component.h"

namespace pa {

/// Keeps an object's rectangle (and so its children) inside the screen's safe area: clear of the
/// platform's cut-outs and bars (UiSystem::safeInsets) and a margin from every edge, so that
/// anchored HUD corners never touch a rounded screen edge. Goes beside a RectTransform, usually
/// one stretched over the whole canvas.
class SafeArea : public Component {
public:
    /// Distance kept from each edge of the safe area, in the object's reference pixels.
    float margin() const { return m_margin; }
    /// Sets the distance kept from each edge (never below zero).
    void SetMargin(float margin);

    static void Describe(TypeBuilder<SafeArea>& t);

private:
    float m_margin = 0.0f;
};

} // namespace pa
