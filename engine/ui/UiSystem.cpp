/*
 * Turns one pointer state per frame into press, drag and release calls on UI controls, and reports
 * whether the UI owns the pointer. OnPointerPhase reads the Input service and passes the state to
 * HandlePointer, which calls BeginPress and EndPress. The target is resolved once, at the press,
 * by Raycast and Route. It stays in m_pressed, so drags and the release reach it wherever the
 * pointer moves. m_pressOnUi is kept apart from it, so a press on a graphic without a control is
 * still claimed until it ends.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <exception>

namespace pa {

namespace {
// The control a press on g reaches: the nearest interactive one on g's object or above it,
// up to its canvas.
Selectable* Route(Graphic& g) {
    for (SceneObject* o = &g.object(); o; o = o->parent()) {
        for (Selectable* s : o->GetComponents<Selectable>()) {
            if (s->IsInteractive()) return s;
        }
        // Tested after the object's own controls, so one on the root canvas object itself is still
        // found. A nested canvas does not end the walk.
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    return nullptr;
}
} // namespace

UiSystem::UiSystem(World& world) : WorldService(world, kOrder) {}

Vec2 UiSystem::ScreenOf(const World& world) {
    if (const UiSystem* ui = world.FindService<UiSystem>()) return ui->screenSize();
    if (const Input* in = world.FindService<Input>())
        return {static_cast<float>(in->screenWidth()), static_cast<float>(in->screenHeight())};
    return kDefaultScreen;
}

Vec2 UiSystem::screenSize() const {
    if (const Input* in = world().FindService<Input>())
        return {static_cast<float>(in->screenWidth()), static_cast<float>(in->screenHeight())};
    return m_screen;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    m_canvases.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas is already destroyed are dropped on the same pass.
    std::erase_if(m_canvases, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : m_canvases) {
        Canvas* c = r.get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas() &&
            c->object().scene().kind() != Scene::Kind::Dormant)
            out.push_back(c);
    }
    // Stable, so equal sort orders keep their order in m_canvases: orders 1, 0, 1 come out as
    // second, first, third.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder() < b->sortOrder();
    });
    return out;
}

Selectable* UiSystem::pressedSelectable() const {
    return m_pressed.get();
}

Graphic* UiSystem::Raycast(const Vec2& screenPoint) const {
    Graphic* top = nullptr;
    UiLayout::ForEachGraphic(*this, screenSize(), [&](Graphic& g, const UiLayout::Frame& f) {
        // Graphics are visited in draw order, so the last hit overwrites those drawn beneath it.
        if (g.raycastTarget() && f.Screen().Contains(screenPoint)) top = &g;
    });
    return top;
}

Selectable* UiSystem::SelectableAt(const Vec2& screenPoint) const {
    Graphic* g = Raycast(screenPoint);
    return g ? Route(*g) : nullptr;
}

template <class F> void UiSystem::Dispatch(Selectable& target, const char* what, F&& call) {
    // The call may destroy its target; the Ref lets the handler below tell before it reads the
    // name.
    const Ref<Selectable> ref(&target);
    try {
        call(target);
    } catch (const std::exception& e) {
        // A faulty listener must not stop the frame, as with any component hook.
        const std::string who = ref ? "'" + ref->object().name() + "'" : "a destroyed control";
        world().log().Error(std::string(what) + " of " + who + ": " + e.what());
    }
}

void UiSystem::BeginPress(const UiPointer& p) {
    Graphic* g = Raycast(p.position);
    m_pressOnUi = g != nullptr;
    m_pressed = nullptr;
    if (!g) return;
    m_claimed = true;
    Selectable* s = Route(*g);
    if (!s) return;
    // Set before the call, so pressedSelectable() already names the control while its handler
    // runs.
    m_pressed = s;
    Dispatch(*s, "press", [&](Selectable& t) { t.PointerPress(p); });
}

void UiSystem::EndPress(const UiPointer& p, bool canClick) {
    m_claimed = true;
    m_pressOnUi = false;
    Selectable* s = m_pressed.get();
    // Cleared before the release call, so a handler sees no press in progress.
    m_pressed = nullptr;
    if (!s) return;
    // A click needs the release to land on the pressed control. With canClick false the hit test
    // is skipped.
    const bool over = canClick && SelectableAt(p.position) == s;
    Dispatch(*s, "release", [&](Selectable& t) { t.PointerRelease(p, over); });
}

bool UiSystem::HandlePointer(const UiPointer& p) {
    m_claimed = false;
    if (p.pressed && p.released && p.down && m_pressOnUi) EndPress(p, true); // up, then down again
    // A tap that goes down and up within one frame (pressed and released, not down) begins here
    // and ends at the last check of the same call.
    if (p.pressed) {
        if (m_pressOnUi) EndPress(p, false); // the last press never reported its release
        BeginPress(p);
    } else if (m_pressOnUi && p.down) {
        m_claimed = true;
        if (Selectable* s = m_pressed.get())
            Dispatch(*s, "drag", [&](Selectable& t) { t.PointerDrag(p); });
    }
    // A release seen while the pointer is down again belonged to the press ended above.
    if (m_pressOnUi && !p.down) EndPress(p, p.released);
    return m_claimed;
}

void UiSystem::OnPointerPhase() {
    Input* in = world().FindService<Input>();
    if (!in) {
        m_claimed = false;
        return;
    }
    const UiPointer p{in->pointerPosition(), in->pointerHeld(), in->pointerPressed(),
                      in->pointerReleased()};
    if (HandlePointer(p)) in->ClaimPointer();
}

} // namespace pa
