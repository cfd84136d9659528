#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"

#include <vector>

namespace pa {

class Animator;

/// Advances every enabled animator of a world once a frame, after Update and the routines, so
/// that clip events (a fighter's hit) land before LateUpdate.
class AnimatorSystem : public WorldService {
public:
    explicit AnimatorSystem(World& world) : WorldService(world) {}

    /// Starts advancing an animator (its OnEnable).
    void Add(Animator& animator);
    /// Stops advancing an animator (its OnDisable).
    void Remove(Animator& animator);

    /// Advances the enabled animators by the frame time (after Update, before LateUpdate).
    void OnTweenPhase(float dt) override;

private:
    std::vector<Ref<Animator>> m_animators;
};

} // namespace pa
