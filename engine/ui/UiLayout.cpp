#include "engine/ui/UiLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace pa {

UiRect UiLayout::Frame::Screen() const {
    const Vec2 a = origin + scale * localMin;
    const Vec2 b = origin + scale * (localMin + localSize);
    return {glm::min(a, b), glm::max(a, b)};
}

UiLayout::Frame UiLayout::CanvasFrame(const Canvas& canvas, const Vec2& screen) {
    const float s = canvas.ScaleFactor(screen);
    Frame f;
    f.scale = Vec2(s);
    f.localSize = screen / s;
    return f;
}

UiLayout::Frame UiLayout::ChildFrame(const Frame& parent, const SceneObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    const Vec2 anchorLo = parent.localMin + rt->anchorMin() * parent.localSize;
    const Vec2 anchorHi = parent.localMin + rt->anchorMax() * parent.localSize;
    const Vec2 size = anchorHi - anchorLo + rt->sizeDelta();
    const Vec3& localPosition = child.transform().localPosition();
    const Vec3& localScale = child.transform().localScale();
    const Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * rt->pivot() + rt->anchoredPosition() +
                         Vec2(localPosition.x, localPosition.y);
    Frame f;
    f.origin = parent.origin + parent.scale * pivotAt;
    f.scale = parent.scale * Vec2(localScale.x, localScale.y);
    f.localMin = -rt->pivot() * size;
    f.localSize = size;
    return f;
}

UiLayout::Frame UiLayout::FrameOf(const SceneObject& object, const Vec2& screen) {
    std::vector<const SceneObject*> chain;
    const Canvas* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) {
            root = c;
            break;
        }
        chain.push_back(o);
    }
    Frame f;
    if (root) {
        f = CanvasFrame(*root, screen);
    } else {
        f.localSize = screen; // outside any canvas: the bare screen in pixels
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        f = ChildFrame(f, **it);
    return f;
}

namespace {
void Walk(const SceneObject& o, const UiLayout::Frame& frame,
          const std::function<void(Graphic&, const UiLayout::Frame&)>& visit) {
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) visit(*g, frame);
    }
    for (const SceneObject* child : o.children()) {
        if (!child->activeSelf()) continue;
        if (const Canvas* nested = child->GetComponent<Canvas>(); nested && !nested->enabled())
            continue;
        Walk(*child, UiLayout::ChildFrame(frame, *child), visit);
    }
}
} // namespace

void UiLayout::ForEachGraphic(const UiSystem& ui, const Vec2& screen,
                              const std::function<void(Graphic&, const Frame&)>& visit) {
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    for (Canvas* canvas : ui.Canvases())
        Walk(canvas->object(), CanvasFrame(*canvas, screen), visit);
}

} // namespace pa
