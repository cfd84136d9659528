/*
 * Checks a HUD by geometry, without rendering it. HudLayoutProblems sets the screen size, walks
 * the UI's graphics into a list of screen rectangles, then compares these with the screen edges,
 * with each other and with the projected boxes of colliders. A graphic that fills the screen
 * empties the list gathered so far and also cancels the collider pass. The helpers above it decide
 * what counts as drawn, which panel owns a graphic and where a collider appears on screen.
 */
#include "tests/support/HudLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace pa::test {

namespace {

struct Element {
    const SceneObject* object;
    UiRect rect;
};

std::string PathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

std::string Describe(const UiRect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "(" + n(r.min.x) + "," + n(r.min.y) + ")-(" + n(r.max.x) + "," + n(r.max.y) + ")";
}

// The shared area must exceed the tolerance on both axes. Spans 0 to 10 and 9 to 20 share 1 pixel,
// which a tolerance of 1 lets pass; for rectangles that lie apart the difference is negative.
bool Overlap(const UiRect& a, const UiRect& b, float tolerance) {
    const Vec2 lo = glm::max(a.min, b.min);
    const Vec2 hi = glm::min(a.max, b.max);
    return hi.x - lo.x > tolerance && hi.y - lo.y > tolerance;
}

// Empty text never counts, whatever its colour. Any other graphic counts when it is visible or
// when it is transparent but still catches the pointer, since it could then block what lies
// beneath.
bool Draws(const Graphic& g) {
    if (const auto* text = dynamic_cast<const Text*>(&g); text && text->text().empty())
        return false;
    return g.color().a > 0.0f || g.raycastTarget();
}

// The local box around a collider's shape: centre and half extents in its object's space.
std::optional<std::pair<Vec3, Vec3>> LocalBox(const Collider& c) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c))
        return std::pair{box->center(), box->size() * 0.5f};
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // With radius 0.5 and scale (2, 1, 1) the local half extents are (0.5, 1, 1), which scale
        // back to 1 on every axis. The floor of 1e-6 avoids dividing by a zero scale.
        const Vec3 s = glm::abs(c.transform().lossyScale());
        const float largest = std::max({s.x, s.y, s.z});
        // The radius scales with the largest axis; in local units that is radius x largest / s.
        return std::pair{sphere->center(), sphere->radius() * largest / glm::max(s, Vec3(1e-6f))};
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        Vec3 half(capsule->radius());
        const int axis = static_cast<int>(capsule->direction());
        // The height includes the round ends, so a capsule shorter than its diameter is just a
        // sphere. Radius 0.5 gives 1 along the axis for height 2, but 0.5 for height 0.6.
        half[axis] = std::max(capsule->height() * 0.5f, capsule->radius());
        return std::pair{capsule->center(), half};
    }
    return std::nullopt;
}

// The screen rectangle of a collider's box through the camera, its edges cut at the near plane
// and the result clipped to the screen; none when it is wholly behind the camera or off screen.
std::optional<UiRect> ScreenRectOf(const Collider& c, const Camera& camera, Vec2 screen) {
    const auto box = LocalBox(c);
    if (!box) return std::nullopt;
    const Mat4 toWorld = c.transform().localToWorld();
    const Mat4 toEye = camera.ViewMatrix();
    const float near = camera.nearClip();
    Vec3 corners[8];
    float depth[8];
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the side on x, y and z, so corner 5 is (+, -, +). The edge walk
        // below relies on this numbering.
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[i] = Vec3(toWorld * Vec4(box->first + sign * box->second, 1.0f));
        depth[i] = -(toEye * Vec4(corners[i], 1.0f)).z; // the eye looks down -z
    }
    // Starts inside out, so the first point added sets both bounds.
    UiRect r{Vec2(1e30f), Vec2(-1e30f)};
    bool any = false;
    auto add = [&](const Vec3& world) {
        const Vec2 p(camera.WorldToScreenPoint(world));
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
        any = true;
    };
    for (int i = 0; i < 8; ++i) {
        if (depth[i] >= near) add(corners[i]);
        // Setting one clear bit leads to a neighbouring corner, so each of the 12 edges is met
        // once, from its lower-numbered end. Only edges with one end on each side of the near
        // plane add a point.
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int j = i | bit;
            if (j == i || (depth[i] >= near) == (depth[j] >= near)) continue;
            // With near 0.3 and depths 0.1 and 1.1, t is 0.2, the point on the edge at depth 0.3.
            // Corners nearer than that are never projected, as points behind the eye would land in
            // wrong places.
            const float t = (near - depth[i]) / (depth[j] - depth[i]);
            add(glm::mix(corners[i], corners[j], t));
        }
    }
    if (!any) return std::nullopt;
    r.min = glm::max(r.min, Vec2(0.0f));
    r.max = glm::min(r.max, screen);
    if (r.max.x <= r.min.x || r.max.y <= r.min.y) return std::nullopt;
    return r;
}

bool Ignored(const SceneObject& o, const HudLayoutOptions& options) {
    if (!options.ignore) return false;
    // The object itself is tested first, then its parents, so ignoring a container drops its whole
    // subtree.
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (options.ignore(*p)) return true;
    }
    return false;
}

} // namespace

std::vector<std::string> HudLayoutProblems(World& world, Vec2 screen,
                                           const HudLayoutOptions& options) {
    // Both services need the new size before the walk: Input takes whole pixels, UiSystem the
    // vector.
    world.Service<Input>().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    world.Service<UiSystem>().SetScreenSize(screen);
    const float tol = options.tolerance;
    const std::string at = " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                           std::to_string(static_cast<int>(screen.y));
    std::vector<std::string> problems;

    std::vector<Element> elements;
    bool shaded = false;
    UiLayout::ForEachGraphic(
        world.Service<UiSystem>(), screen, [&](Graphic& g, const UiLayout::Frame& frame) {
            if (!Draws(g) || Ignored(g.object(), options)) return;
            const UiRect r = frame.Screen();
            const bool shade = r.min.x <= tol && r.min.y <= tol && r.max.x >= screen.x - tol &&
                               r.max.y >= screen.y - tol;
            // Graphics drawn after a shade are still collected, so a dialog on top of it is
            // checked as usual.
            if (!shade) {
                elements.push_back({&g.object(), r});
            } else {
                elements.clear(); // a shade hides what lies under it
                shaded = true;
            }
        });
    // Every element belongs to its topmost drawn ancestor, its panel.
    std::set<const SceneObject*> drawn;
    // Built only after the walk, because a shade may have removed elements; a hidden ancestor must
    // not act as a panel.
    for (const Element& e : elements)
        drawn.insert(e.object);
    auto panelOf = [&](const SceneObject* o) {
        const SceneObject* panel = o;
        // Climbs to the root instead of stopping at the first match, so undrawn containers in
        // between do not split a panel. With drawn A over undrawn B over drawn C, C belongs to A.
        for (const SceneObject* p = o->parent(); p; p = p->parent()) {
            if (drawn.count(p)) panel = p;
        }
        return panel;
    };

    for (const Element& e : elements) {
        if (e.rect.min.x < -tol || e.rect.min.y < -tol || e.rect.max.x > screen.x + tol ||
            e.rect.max.y > screen.y + tol)
            problems.push_back(PathOf(*e.object) + " " + Describe(e.rect) + " is off the screen" +
                               at);
    }
    std::set<std::pair<const SceneObject*, const SceneObject*>> reported;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const SceneObject* a = panelOf(elements[i].object);
            const SceneObject* b = panelOf(elements[j].object);
            if (a == b || !Overlap(elements[i].rect, elements[j].rect, tol)) continue;
            // Keyed on the panels rather than the elements, so two panels with many overlapping
            // children do not yield a line for every pair of children.
            if (!reported.insert({a, b}).second) continue;
            problems.push_back(PathOf(*elements[i].object) + " " + Describe(elements[i].rect) +
                               " overlaps " + PathOf(*elements[j].object) + " " +
                               Describe(elements[j].rect) + at);
        }
    }

    const Camera* camera = Camera::Main(world);
    // Without a camera there is nothing to project, and under a shade the play area is covered on
    // purpose; the UI problems found so far still count.
    if (!camera || shaded) return problems;
    for (const Collider* c : world.FindAll<Collider>()) {
        if (!c->enabled() || (options.interactive && !options.interactive(*c))) continue;
        const auto seen = ScreenRectOf(*c, *camera, screen);
        if (!seen) continue;
        for (const Element& e : elements) {
            if (!Overlap(e.rect, *seen, tol)) continue;
            // Inserted only after a real overlap, so a child that misses the collider does not use
            // up its panel's one report for that object.
            if (!reported.insert({panelOf(e.object), &c->object()}).second) continue;
            problems.push_back(PathOf(*e.object) + " " + Describe(e.rect) + " covers " +
                               PathOf(c->object()) + " " + Describe(*seen) + at);
        }
    }
    return problems;
}

const std::vector<ScreenShape>& HudScreens() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<ScreenShape> screens = [] {
        std::vector<ScreenShape> list;
        for (const Vec2 size : {Vec2(1536, 2048), Vec2(1080, 1920), Vec2(1080, 2520),
                                Vec2(2048, 1536), Vec2(1920, 1080), Vec2(2520, 1080)}) {
            list.push_back({std::to_string(static_cast<int>(size.x)) + "x" +
                                std::to_string(static_cast<int>(size.y)),
                            size});
        }
        return list;
    }();
    return screens;
}

} // namespace pa::test
