/*
 * Works out where UI objects land on screen by handing a Frame down from parent to child. A frame
 * maps local units to screen pixels as origin + scale * local, and carries the object's local
 * rectangle and the safe area in pixels. CanvasFrame makes the first frame; ChildFrame derives the
 * next from a grid cell, from anchors, or by passing the parent's on. FrameOf does this along one
 * object's parent chain, while ForEachGraphic walks down whole canvases and visits their enabled
 * graphics.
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
#include "engine/visual/DrawScene.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pa {

UiRect UiLayout::Frame::Screen() const {
    // A negative scale swaps the corners, so they are sorted below: origin 100, scale -1 and a
    // local span of 0 to 50 return 50 to 100.
    const Vec2 a = origin + scale * localMin;
    const Vec2 b = origin + scale * (localMin + localSize);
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
        // A skipped child takes no cell, so deactivating one moves its later siblings up by a
        // slot.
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
    // An inactive child has no slot. Walk skips such children, but FrameOf does not test for
    // activity and can ask for one.
    if (index < 0) return parent;
    const float cellScale = grid.Arrange(count, parent.localSize).scale;
    const Vec3& localPosition = child.transform().localPosition();
    const Vec3& localScale = child.transform().localScale();
    const Vec2 centre = parent.localMin + grid.CellCentre(index, count, parent.localSize) +
                        Vec2(localPosition.x, localPosition.y);
    UiLayout::Frame f = parent;
    f.origin = parent.origin + parent.scale * centre;
    // Shrinking goes into the scale, not the cell size, so the child's contents shrink too: a
    // 200-unit cell at 0.5 covers 100 parent units.
    f.scale = parent.scale * cellScale * Vec2(localScale.x, localScale.y);
    // The origin is the cell's centre, so the child scales about that point whatever its pivot.
    f.localMin = -0.5f * grid.cellSize();
    f.localSize = grid.cellSize();
    return f;
}

// Shrinks a frame so that its screen rectangle keeps margin (local units) inside the safe area.
void KeepSafe(UiLayout::Frame& f, float margin) {
    // The divisions below need a non-zero scale, and a negative one would swap the edges, so such
    // frames stay as they are.
    if (f.scale.x <= 0.0f || f.scale.y <= 0.0f) return;
    const UiRect r = f.Screen();
    // The margin is scaled to pixels first: 10 units at scale 2 keep 20 pixels clear.
    const Vec2 lo = glm::max(r.min, f.safe.min + margin * f.scale);
    // Holding hi at lo or above gives an empty rectangle, not a negative size, when the margins
    // leave no room.
    const Vec2 hi = glm::max(lo, glm::min(r.max, f.safe.max - margin * f.scale));
    // Only the local rectangle changes; origin and scale stay, so the pivot keeps its place on
    // screen while children anchor to the smaller rectangle.
    f.localMin = (lo - f.origin) / f.scale;
    f.localSize = (hi - lo) / f.scale;
}
} // namespace

UiLayout::Frame UiLayout::CanvasFrame(const Canvas& canvas, const Vec2& screen) {
    const float s = canvas.ScaleFactor(screen);
    Frame f;
    f.scale = Vec2(s);
    // Dividing by the factor makes scale * localSize equal the screen: 1920 pixels at 1.5 are 1280
    // units.
    f.localSize = screen / s;
    f.safe = SafeRect(canvas.world(), screen);
    return f;
}

UiLayout::Frame UiLayout::ChildFrame(const Frame& parent, const SceneObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    // A grid cell replaces the anchor layout and returns early, so the SafeArea step below is not
    // reached for grid children.
    if (const GridLayout* grid = GridOf(child)) return CellFrame(parent, child, *grid);
    const Vec2 anchorLo = parent.localMin + rt->anchorMin() * parent.localSize;
    const Vec2 anchorHi = parent.localMin + rt->anchorMax() * parent.localSize;
    // In a parent 400 wide, anchors 0 and 1 with a sizeDelta of -20 give 380.
    const Vec2 size = anchorHi - anchorLo + rt->sizeDelta();
    const Vec3& localPosition = child.transform().localPosition();
    const Vec3& localScale = child.transform().localScale();
    const Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * rt->pivot() + rt->anchoredPosition() +
                         Vec2(localPosition.x, localPosition.y);
    Frame f = parent;
    f.origin = parent.origin + parent.scale * pivotAt;
    f.scale = parent.scale * Vec2(localScale.x, localScale.y);
    // Local coordinates are measured from the pivot, which makes scaling act about it: width 100
    // with pivot 0.25 spans -25 to 75.
    f.localMin = -rt->pivot() * size;
    f.localSize = size;
    if (const SafeArea* safe = child.GetComponent<SafeArea>(); safe && safe->enabled())
        KeepSafe(f, safe->margin());
    return f;
}

namespace {
// The component of id in the draw scene's lists, or nullptr once it is freed.
template <class T> T* Live(World& world, DrawScene::Id id) {
    // The casts are not checked at run time, so T must match the list the id came from.
    return static_cast<T*>(static_cast<Component*>(world.handles().Resolve(id)));
}

// The first canvas on object (in the object's own order, as the draw scene lists them).
const Canvas* CanvasOn(const DrawScene& scene, const SceneObject& object) {
    for (const DrawScene::Id id : scene.Of(DrawKind::Canvas)) {
        if (const Canvas* c = Live<Canvas>(object.world(), id); c && &c->object() == &object)
            return c;
    }
    return nullptr;
}
} // namespace

UiLayout::Frame UiLayout::FrameOf(const SceneObject& object, const Vec2& screen) {
    std::vector<const SceneObject*> chain;
    const Canvas* root = nullptr;
    // Every canvas is in the draw scene: without one there is no canvas.
    const DrawScene* scene = object.world().FindService<DrawScene>();
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const Canvas* c = scene ? CanvasOn(*scene, *o) : nullptr; c && c->isRootCanvas()) {
            root = c;
            break;
        }
        // A canvas that is not a root joins the chain like a plain object; the root itself stays
        // out, as CanvasFrame already stands for it.
        chain.push_back(o);
    }
    Frame f;
    if (root) {
        f = CanvasFrame(*root, screen);
    } else {
        f.localSize = screen; // outside any canvas: the bare screen in pixels
        f.safe = SafeRect(object.world(), screen);
    }
    // The chain was gathered from the object upwards, so it is run backwards: a frame needs its
    // parent's first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        f = ChildFrame(f, **it);
    return f;
}

namespace {
// What the walk below needs of the draw scene's interface proxies, found by object: the enabled
// graphics (an object's own in its own order) and the objects whose first canvas is disabled,
// which hide what they hold.
struct UiProxies {
    using Entry = std::pair<const SceneObject*, Graphic*>;
    std::vector<Entry> graphics;          // by object
    std::vector<const SceneObject*> hide; // sorted

    UiProxies(World& world, const DrawScene& scene) {
        for (const DrawScene::Id id : scene.Of(DrawKind::Graphic)) {
            if (Graphic* g = Live<Graphic>(world, id); g && g->enabled())
                graphics.emplace_back(&g->object(), g);
        }
        // Sorting by address allows the binary search in Walk; a stable sort keeps one object's
        // graphics in their listed order.
        std::stable_sort(graphics.begin(), graphics.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
        std::vector<std::pair<const SceneObject*, const Canvas*>> canvases;
        for (const DrawScene::Id id : scene.Of(DrawKind::Canvas)) {
            if (const Canvas* c = Live<Canvas>(world, id)) canvases.emplace_back(&c->object(), c);
        }
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < canvases.size(); ++i) {
            // The first entry in an object's run is its first canvas, and it alone decides hiding.
            // Since canvases is sorted, hide comes out sorted too.
            const bool first = i == 0 || canvases[i - 1].first != canvases[i].first;
            if (first && !canvases[i].second->enabled()) hide.push_back(canvases[i].first);
        }
    }

    bool Hides(const SceneObject& o) const {
        return std::binary_search(hide.begin(), hide.end(), &o);
    }
};

void Walk(const SceneObject& o, const UiLayout::Frame& frame, const UiProxies& proxies,
          const std::function<void(Graphic&, const UiLayout::Frame&)>& visit) {
    // The comparison looks only at the object, so the null graphic in the key still matches the
    // whole run belonging to o.
    const auto own = std::equal_range(
        proxies.graphics.begin(), proxies.graphics.end(), UiProxies::Entry{&o, nullptr},
        [](const UiProxies::Entry& a, const UiProxies::Entry& b) { return a.first < b.first; });
    // An object's graphics come before its children's, so children are drawn on top.
    for (auto it = own.first; it != own.second; ++it)
        visit(*it->second, frame);
    for (const SceneObject* child : o.children()) {
        // Skipping a child drops its whole subtree. The object the walk starts from is not tested
        // here.
        if (!child->activeSelf() || proxies.Hides(*child)) continue;
        Walk(*child, UiLayout::ChildFrame(frame, *child), proxies, visit);
    }
}
} // namespace

void UiLayout::ForEachGraphic(const UiSystem& ui, const Vec2& screen,
                              const std::function<void(Graphic&, const Frame&)>& visit) {
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const DrawScene* scene = ui.world().FindService<DrawScene>();
    if (!scene) return;
    // Holds raw pointers for the whole walk, so visit must not destroy objects or graphics.
    const UiProxies proxies(ui.world(), *scene);
    if (proxies.graphics.empty()) return;
    for (Canvas* canvas : ui.Canvases())
        Walk(canvas->object(), CanvasFrame(*canvas, screen), proxies, visit);
}

} // namespace pa
