#pragma once

#include "engine/core/SlotMap.h"
#include "engine/core/WorldService.h"
#include "engine/tween/TweenHandle.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace pa {

class Component;
class SceneObject;
class TweenNode;

/// The world's tweens and sequences: advances them in the tween phase by the frame time and runs
/// their completion callbacks. Reached as `world.Service<Tweener>()`; the Tween and Sequence
/// factories use it for you.
class Tweener : public WorldService {
public:
    /// The tweens of world (made on first use by World::Service).
    explicit Tweener(World& world);
    ~Tweener() override;

    /// Advances every running tween by dt and runs the completions that fall due, in creation
    /// order. Tweens made meanwhile start advancing next frame.
    void OnTweenPhase(float dt) override;

    /// Kills every tween and sequence whose target is object or one of its components.
    int KillAll(const SceneObject& object, bool complete = false);
    /// Kills every tween and sequence whose target is component.
    int KillAll(const Component& component, bool complete = false);
    /// Kills every tween and sequence of the world.
    int KillAll(bool complete = false);

    /// Number of tweens and sequences still running (members of sequences not counted).
    std::size_t activeCount() const;

private:
    template <class> friend class TweenHandle;
    friend class Tween;
    friend class Sequence;
    friend class TweenNode;
    friend struct detail::TweenAwaiter;

    /// Takes node over as a running top-level tween and gives it an id.
    TweenId Add(std::unique_ptr<TweenNode> node);
    /// The node of id, or nullptr when it is gone.
    TweenNode* Find(TweenId id) const;
    /// Frees the id of a node being deleted.
    void Release(TweenId id);
    /// Hands a top-level node over to a sequence.
    std::unique_ptr<TweenNode> Detach(TweenNode& node);
    /// Kills the nodes matching pred; returns how many.
    template <class Pred> int KillWhere(Pred pred, bool complete);
    /// Advances one top-level node, guarding the frame against its faults.
    void Advance(TweenNode& node, double dt);
    /// Drops finished and detached nodes, keeping creation order.
    void Compact();

    SlotMap<TweenNode*> m_slots;                     // ids of top-level and member nodes alike
    std::vector<std::unique_ptr<TweenNode>> m_nodes; // top level, creation order
};

} // namespace pa
