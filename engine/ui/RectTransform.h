#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace pa {

/// Placement of a UI object inside its parent's rectangle, in reference pixels. The anchors are
/// fractions of the parent's rectangle; equal anchors pin the pivot to a point of it, spread
/// anchors stretch with it. The object's local position (x, y) adds to anchoredPosition and its
/// local scale scales it and its children about the pivot, so transform tweens move UI as well.
/// Objects without a RectTransform take their parent's rectangle and ignore their transform.
class RectTransform : public Component {
public:
    /// Lower-left anchor as a fraction of the parent's rectangle.
    const Vec2& anchorMin() const { return m_anchorMin; }
    /// Sets the lower-left anchor.
    void SetAnchorMin(const Vec2& a) { m_anchorMin = a; }
    /// Upper-right anchor as a fraction of the parent's rectangle.
    const Vec2& anchorMax() const { return m_anchorMax; }
    /// Sets the upper-right anchor.
    void SetAnchorMax(const Vec2& a) { m_anchorMax = a; }
    /// Sets both anchors.
    void SetAnchors(const Vec2& min, const Vec2& max);
    /// The point of the rectangle, as a fraction of its size, that anchoredPosition places.
    const Vec2& pivot() const { return m_pivot; }
    /// Sets the pivot.
    void SetPivot(const Vec2& p) { m_pivot = p; }
    /// Offset of the pivot from the anchors' reference point, in reference pixels.
    const Vec2& anchoredPosition() const { return m_anchoredPosition; }
    /// Sets the pivot's offset from the anchors.
    void SetAnchoredPosition(const Vec2& p) { m_anchoredPosition = p; }
    /// Size added to the anchors' span, in reference pixels (the full size when anchors meet).
    const Vec2& sizeDelta() const { return m_sizeDelta; }
    /// Sets the size added to the anchors' span.
    void SetSizeDelta(const Vec2& s) { m_sizeDelta = s; }

    /// The rectangle in screen pixels for the UI service's screen size.
    UiRect ScreenRect() const;
    /// The rectangle in screen pixels for a screen of the given size.
    UiRect ScreenRect(const Vec2& screen) const;
    /// Where the pivot is in screen pixels, for the UI service's screen size.
    Vec2 ScreenPosition() const;
    /// Moves the object so that its pivot lands on a screen point (changes anchoredPosition).
    void SetScreenPosition(const Vec2& screenPoint);
    /// True when a screen point lies inside ScreenRect().
    bool Contains(const Vec2& screenPoint) const;

    static void Describe(TypeBuilder<RectTransform>& t);

private:
    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_anchoredPosition{0.0f};
    Vec2 m_sizeDelta{100.0f};
};

} // namespace pa
