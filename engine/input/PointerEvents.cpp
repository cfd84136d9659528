/*
 * Turns the pointer state and one ray pick per frame into hook calls on components. OnPointerPhase
 * compares this frame's pick with two remembered colliders, the pressed one and the hovered one,
 * and Send delivers each resulting event. Hooks run game code that may destroy objects, so
 * colliders are held through Ref and fetched again after hooks have run.
 */
#include "engine/input/PointerEvents.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace pa {

namespace {

enum class Kind { Down, Up, Enter, Exit, Drag };

const char* HookName(Kind kind) {
    switch (kind) {
    case Kind::Down:
        return "OnPointerDown";
    case Kind::Up:
        return "OnPointerUp";
    case Kind::Enter:
        return "OnPointerEnter";
    case Kind::Exit:
        return "OnPointerExit";
    case Kind::Drag:
        return "OnPointerDrag";
    }
    return "";
}

// Calls the hook on the collider's object and, for a body on another object, on the body's.
void Send(World& world, Collider& collider, Kind kind) {
    // The recipients are gathered before any hook runs, because a hook may add or remove
    // components and upset a walk over the live list.
    std::vector<Ref<Component>> recipients;
    for (const auto& c : collider.object().components())
        recipients.emplace_back(c.get());
    // A body on the collider's own object is skipped, since its components are already in the list
    // and would get the event twice.
    if (Rigidbody* body = collider.attachedRigidbody();
        body && &body->object() != &collider.object()) {
        for (const auto& c : body->object().components())
            recipients.emplace_back(c.get());
    }
    for (const Ref<Component>& r : recipients) {
        Component* c = r.get();
        // Checked at each recipient's turn, as an earlier hook may have destroyed or disabled it.
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            switch (kind) {
            case Kind::Down:
                c->OnPointerDown();
                break;
            case Kind::Up:
                c->OnPointerUp();
                break;
            case Kind::Enter:
                c->OnPointerEnter();
                break;
            case Kind::Exit:
                c->OnPointerExit();
                break;
            case Kind::Drag:
                c->OnPointerDrag();
                break;
            }
        } catch (const std::exception& e) {
            world.log().Error(std::string(HookName(kind)) + " on '" + c->object().name() +
                              "': " + e.what());
        }
    }
}

} // namespace

PointerEvents::PointerEvents(World& world) : WorldService(world, kOrder) {
    world.Service<Input>();
}

Collider* PointerEvents::Pick() {
    const Input& in = world().Service<Input>();
    Camera* camera = Camera::Main(world());
    auto* physics = world().FindService<Physics>();
    if (!camera || !physics || !in.pointerPresent()) return nullptr;
    const Ray ray = camera->ScreenPointToRay(in.pointerPosition());
    RaycastHit hit;
    // The ray is as long as the depth between the clip planes: near 0.1 and far 100 give 99.9.
    const float reach = camera->farClip() - camera->nearClip();
    if (!physics->Raycast(ray, hit, reach, Physics::kDefaultRaycastLayers, true)) return nullptr;
    return hit.collider;
}

void PointerEvents::OnPointerPhase() {
    // Colliders belong to the game: a paused game takes no presses (the pause panel is UI).
    if (world().paused()) return;
    const Input& in = world().Service<Input>();
    const Ref<Collider> hit(Pick());

    if (in.pointerPressed()) {
        // A release and a new press in one frame: the old press ends first.
        if (Collider* old = m_pressed.get()) {
            // Cleared before sending, so a hook that asks pressed() already sees the press as
            // over.
            m_pressed = nullptr;
            Send(world(), *old, Kind::Up);
        }
        m_pressed = nullptr;
        // Fetched anew because the Up hook may have destroyed the collider.
        if (Collider* h = hit.get(); h && !in.pointerClaimed()) {
            m_pressed = Ref<Collider>(h);
            Send(world(), *h, Kind::Down);
        }
    } else if (!in.pointerHeld()) {
        if (Collider* p = m_pressed.get()) {
            m_pressed = nullptr;
            Send(world(), *p, Kind::Up);
        }
        m_pressed = nullptr;
    } else if (Collider* p = m_pressed.get()) {
        Send(world(), *p, Kind::Drag);
    }

    Collider* now = hit.get();
    Collider* last = m_hovered.get();
    // Stored before Exit and Enter go out, so hovered() gives the new collider inside those hooks.
    m_hovered = Ref<Collider>(now);
    if (now == last) return;
    if (last) Send(world(), *last, Kind::Exit);
    // Read from the Ref again, as the Exit hook may have destroyed the collider being entered.
    if (Collider* h = hit.get()) Send(world(), *h, Kind::Enter);
}

} // namespace pa
