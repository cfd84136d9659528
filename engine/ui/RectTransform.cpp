#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace pa {

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    m_anchorMin = min;
    m_anchorMax = max;
}

UiRect RectTransform::ScreenRect() const {
    const UiSystem* ui = world().FindService<UiSystem>();
    return ScreenRect(ui ? ui->screenSize() : UiSystem::kDefaultScreen);
}

UiRect RectTransform::ScreenRect(const Vec2& screen) const {
    return UiLayout::FrameOf(object(), screen).Screen();
}

bool RectTransform::Contains(const Vec2& screenPoint) const {
    return ScreenRect().Contains(screenPoint);
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Group("Rect")
        .Field("anchorMin", &RectTransform::m_anchorMin)
        .Field("anchorMax", &RectTransform::m_anchorMax)
        .Field("pivot", &RectTransform::m_pivot)
        .Field("anchoredPosition", &RectTransform::m_anchoredPosition)
        .Field("sizeDelta", &RectTransform::m_sizeDelta);
}

} // namespace pa
