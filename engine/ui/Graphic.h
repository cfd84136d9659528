#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace pa {

struct UiDrawItem;

/// Something the UI draws over its object's rectangle: the base of Image and Text.
class Graphic : public Component {
public:
    /// The colour authored for the graphic.
    const Color& color() const { return m_color; }
    /// Sets the colour.
    void SetColor(const Color& c) { m_color = c; }
    /// Whether a press over the graphic lands on the UI (and so reaches its buttons).
    bool raycastTarget() const { return m_raycastTarget; }
    /// Sets whether presses land on the graphic.
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }
    /// The colour a button or slider multiplies in to show its state (white when none does).
    const Color& tint() const { return m_tint; }
    /// Sets the state tint (buttons and sliders do this).
    void SetTint(const Color& c) { m_tint = c; }

    /// The rectangle the graphic covers in screen pixels for the UI service's screen size.
    UiRect ScreenRect() const;
    /// Fills in what only this kind of graphic knows of how it is drawn (its rectangle, colours
    /// and scale are set already); false when the kind draws nothing.
    virtual bool FillDrawItem(UiDrawItem& /*item*/) const { return false; }

    static void Describe(TypeBuilder<Graphic>& t);
    /// Joins the world's draw scene.
    void OnAttached() override;

protected:
    Color m_color{1.0f};
    bool m_raycastTarget = true;
    Color m_tint{1.0f};
};

} // namespace pa
