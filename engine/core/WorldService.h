#pragma once

namespace pa {

class Component;
class SceneObject;
class World;

/// An engine subsystem owned by one world (physics, tweens, input, audio, scene loading). The world
/// calls its phase hooks in the frame order; services of one phase run by ascending order().
class WorldService {
public:
    explicit WorldService(World& world, int order = 0) : m_world(world), m_order(order) {}
    WorldService(const WorldService&) = delete;
    WorldService& operator=(const WorldService&) = delete;
    virtual ~WorldService() = default;

    /// 1. Clear this-frame input edges and apply the frame's events.
    virtual void OnInputPhase() {}
    /// 2. Apply a scene load requested last frame.
    virtual void OnSceneLoadPhase() {}
    /// 4. After the components' FixedUpdate of one step: step physics and deliver contacts.
    virtual void OnFixedStep(float /*fixedDt*/) {}
    /// 5. Pointer events: UI first, then colliders (by order()).
    virtual void OnPointerPhase() {}
    /// 8. Advance tweens and run their completions.
    virtual void OnTweenPhase(float /*dt*/) {}
    /// 9b. After LateUpdate (rendering reads the scene here).
    virtual void OnAfterLateUpdate() {}
    /// 10. Before deferred destruction.
    virtual void OnEndOfFrame() {}
    /// An object is about to be freed.
    virtual void OnObjectDestroyed(SceneObject&) {}
    /// A component is about to be freed.
    virtual void OnComponentDestroyed(Component&) {}

    /// The world that owns this service.
    World& world() const { return m_world; }
    /// Position of this service within a phase.
    int order() const { return m_order; }

private:
    World& m_world;
    int m_order;
};

} // namespace pa
