#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/physics/Collider.h"

namespace pa {

/// Pointer events over colliders (phase 5, after the UI). Every frame a ray from the main camera
/// through the pointer picks the nearest collider (triggers included, the "Ignore Raycast" layer
/// excluded). Enter and exit follow the collider under the pointer, also while it is pressed. A
/// press over a collider sends down; every later frame while held sends drag, and the release sends
/// up, all to the collider pressed. In one frame the press, drag or release comes first, then exit
/// and enter. A press in a frame the UI claimed reaches no collider. Each event goes to the
/// components of the collider's object and, when the collider belongs to a body on another object,
/// to that object's components too.
///
/// Created by the first enabled Camera.
class PointerEvents : public WorldService {
public:
    /// Runs after the UI, which claims the pointer at a lower order.
    static constexpr int kOrder = 100;

    /// Starts sending pointer events (and makes sure Input exists).
    explicit PointerEvents(World& world);

    /// The collider under the pointer as of this frame's pick, or nullptr.
    Collider* hovered() const { return m_hovered.get(); }
    /// The collider the held press began on, or nullptr.
    Collider* pressed() const { return m_pressed.get(); }

    /// Picks and sends this frame's pointer events.
    void OnPointerPhase() override;

private:
    Collider* Pick();

    Ref<Collider> m_hovered;
    Ref<Collider> m_pressed;
};

} // namespace pa
