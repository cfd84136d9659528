/*
 * Answers where a rectangle lies on screen by asking UiLayout for the object's frame on each call,
 * so no cached result can go stale. SetScreenPosition works the other way, from a screen point
 * back to an anchored position, and leaves anchors, pivot and size alone.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace pa {

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    m_anchorMin = min;
    m_anchorMax = max;
}

UiRect RectTransform::ScreenRect() const {
    return ScreenRect(UiSystem::ScreenOf(world()));
}

UiRect RectTransform::ScreenRect(const Vec2& screen) const {
    return UiLayout::FrameOf(object(), screen).Screen();
}

Vec2 RectTransform::ScreenPosition() const {
    return UiLayout::FrameOf(object(), UiSystem::ScreenOf(world())).origin;
}

void RectTransform::SetScreenPosition(const Vec2& screenPoint) {
    const Vec2 screen = UiSystem::ScreenOf(world());
    // Without a parent, the default frame with the screen's size stands in for one.
    UiLayout::Frame parent;
    if (const SceneObject* p = object().parent())
        parent = UiLayout::FrameOf(*p, screen);
    else
        parent.localSize = screen;
    // Dividing by a zero scale has no usable result, so the position stays as it was.
    if (parent.scale.x == 0.0f || parent.scale.y == 0.0f) return; // a parent scaled to nothing
    const Vec2 pivotAt = (screenPoint - parent.origin) / parent.scale;
    // With both anchors at 0.5, a parent 1000 wide starting at -500 gives -500 + 0.5 * 1000 = 0.
    const Vec2 anchorAt =
        parent.localMin + (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot) * parent.localSize;
    const Vec3& local = transform().localPosition();
    // The transform's local position counts on top of the anchored one, so it is taken off: 120 -
    // 100 - 5 leaves 15.
    m_anchoredPosition = pivotAt - anchorAt - Vec2(local.x, local.y);
}

bool RectTransform::Contains(const Vec2& screenPoint) const {
    return ScreenRect().Contains(screenPoint);
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Group("Rect")
        .Field("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Field("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Field("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition,
               &RectTransform::SetAnchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

} // namespace pa
