/*
 * Works out where UI objects land on the screen by passing a frame down the tree. A frame maps a
 * local point to the screen as origin + scale * point, and localMin and localSize give the
 * rectangle in those local units. ForEachGraphic walks down from each canvas, while FrameOf climbs
 * from one object to its root canvas and comes back down; both take each step with ChildFrame.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace pa {

UiRect UiLayout::Frame::Screen() const {
    const Vec2 a = origin + scale * localMin;
    const Vec2 b = origin + scale * (localMin + localSize);
    // A negative scale swaps the corners: origin 100, scale -1 and local 0 to 50 give 100 and 50,
    // sorted here to 50 and 100.
    return {glm::min(a, b), glm::max(a, b)};
}

namespace {
UiRect SafeRect(const World& world, const Vec2& screen) {
    const UiSystem* ui = world.FindService<UiSystem>();
    const UiSystem::Insets in = ui ? ui->safeInsets() : UiSystem::Insets{};
    return {{in.left, in.bottom}, {screen.x - in.right, screen.y - in.top}};
}

// The index of child among its parent's active RectTransform children, and their count.
std::pair<int, int> GridSlot(const SceneObject& parent, const SceneObject& child) {
    int index = -1;
    int count = 0;
    for (const SceneObject* c : parent.children()) {
        // Inactive children take no slot, so the others close up.
        if (!c->activeSelf() || !c->GetComponent<RectTransform>()) continue;
        if (c == &child) index = count;
        ++count;
    }
    return {index, count};
}

const GridLayout* GridOf(const SceneObject& child) {
    const SceneObject* parent = child.parent();
    const GridLayout* grid = parent ? parent->GetComponent<GridLayout>() : nullptr;
    return grid && grid->enabled() ? grid : nullptr;
}

UiLayout::Frame CellFrame(const UiLayout::Frame& parent, const SceneObject& child,
                          const GridLayout& grid) {
    const auto [index, count] = GridSlot(*child.parent(), child);
    // GridSlot finds no index for an inactive child, which then keeps the parent's frame.
    if (index < 0) return parent;
    const float cellScale = grid.Arrange(count, parent.localSize).scale;
    const Vec3& localPosition = child.transform().localPosition();
    const Vec3& localScale = child.transform().localScale();
    // The grid replaces the child's anchors, pivot and sizeDelta, but local position and scale
    // still count, so tweens work inside a grid.
    const Vec2 centre = parent.localMin + grid.CellCentre(index, count, parent.localSize) +
                        Vec2(localPosition.x, localPosition.y);
    UiLayout::Frame f = parent;
    f.origin = parent.origin + parent.scale * centre;
    f.scale = parent.scale * cellScale * Vec2(localScale.x, localScale.y);
    // The origin is the cell's centre, so the rectangle reaches half a cell to each side and
    // scales about its middle.
    f.localMin = -0.5f * grid.cellSize();
    f.localSize = grid.cellSize();
    return f;
}

// Shrinks a frame so that its screen rectangle keeps margin (local units) inside the safe area.
void KeepSafe(UiLayout::Frame& f, float margin) {
    // The divisions below need a scale other than zero, and a negative one would swap the edges.
    if (f.scale.x <= 0.0f || f.scale.y <= 0.0f) return;
    const UiRect r = f.Screen();
    const Vec2 lo = glm::max(r.min, f.safe.min + margin * f.scale);
    // The outer max gives a rectangle with no room left a size of zero, not a negative one.
    const Vec2 hi = glm::max(lo, glm::min(r.max, f.safe.max - margin * f.scale));
    // The origin stays, so only the rectangle shrinks. With origin 960, scale 2 and a left edge
    // moved from 0 to 100, localMin goes from -480 to -430.
    f.localMin = (lo - f.origin) / f.scale;
    f.localSize = (hi - lo) / f.scale;
}
} // namespace

UiLayout::Frame UiLayout::CanvasFrame(const Canvas& canvas, const Vec2& screen) {
    const float s = canvas.ScaleFactor(screen);
    Frame f;
    f.scale = Vec2(s);
    // In reference units: a screen 1920 pixels wide at a factor of 2 is 960 wide.
    f.localSize = screen / s;
    f.safe = SafeRect(canvas.world(), screen);
    return f;
}

UiLayout::Frame UiLayout::ChildFrame(const Frame& parent, const SceneObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    // Returns before the anchors and any SafeArea are read.
    if (const GridLayout* grid = GridOf(child)) return CellFrame(parent, child, *grid);
    const Vec2 anchorLo = parent.localMin + rt->anchorMin() * parent.localSize;
    const Vec2 anchorHi = parent.localMin + rt->anchorMax() * parent.localSize;
    // In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -40 give 760; equal anchors give
    // the sizeDelta itself.
    const Vec2 size = anchorHi - anchorLo + rt->sizeDelta();
    const Vec3& localPosition = child.transform().localPosition();
    const Vec3& localScale = child.transform().localScale();
    const Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * rt->pivot() + rt->anchoredPosition() +
                         Vec2(localPosition.x, localPosition.y);
    Frame f = parent;
    f.origin = parent.origin + parent.scale * pivotAt;
    f.scale = parent.scale * Vec2(localScale.x, localScale.y);
    // Puts the pivot at local zero, so the scale works about it.
    f.localMin = -rt->pivot() * size;
    f.localSize = size;
    // Comes last because it trims the finished screen rectangle; children are then laid out in
    // what is left.
    if (const SafeArea* safe = child.GetComponent<SafeArea>(); safe && safe->enabled())
        KeepSafe(f, safe->margin());
    return f;
}

UiLayout::Frame UiLayout::FrameOf(const SceneObject& object, const Vec2& screen) {
    std::vector<const SceneObject*> chain;
    const Canvas* root = nullptr;
    // The root canvas itself stays out of the chain, as CanvasFrame supplies its frame.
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
        f.safe = SafeRect(object.world(), screen);
    }
    // The chain was gathered from the object upwards, so it is read backwards to go from parent to
    // child.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        f = ChildFrame(f, **it);
    return f;
}

namespace {
void Walk(const SceneObject& o, const UiLayout::Frame& frame,
          const std::function<void(Graphic&, const UiLayout::Frame&)>& visit) {
    // An object's own graphics come before its children's, so in draw order children land on top.
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) visit(*g, frame);
    }
    for (const SceneObject* child : o.children()) {
        if (!child->activeSelf()) continue;
        // A disabled nested canvas hides its whole subtree, as an inactive child does.
        if (const Canvas* nested = child->GetComponent<Canvas>(); nested && !nested->enabled())
            continue;
        Walk(*child, UiLayout::ChildFrame(frame, *child), visit);
    }
}
} // namespace

void UiLayout::ForEachGraphic(const UiSystem& ui, const Vec2& screen,
                              const std::function<void(Graphic&, const Frame&)>& visit) {
    // An empty screen has nothing to show and no usable size for CanvasFrame to scale by.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    for (Canvas* canvas : ui.Canvases())
        Walk(canvas->object(), CanvasFrame(*canvas, screen), visit);
}

} // namespace pa
