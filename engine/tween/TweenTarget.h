#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <type_traits>

namespace pa {

class World;

/// What a getter/setter tween runs for: its world and, when given, the object or component whose
/// destruction stops the tween silently. Built implicitly from a World, an object, a component or
/// a Ref to either; a Ref that is already dead gives a target without a world, and a tween made
/// for it is never active.
class TweenTarget {
public:
    /// A tween of world that only ends when it completes or is killed.
    TweenTarget(World& world) : m_world(&world) {}
    /// A tween that stops when object is destroyed.
    TweenTarget(SceneObject& object) : m_world(&object.world()), m_object(&object) {}
    /// A tween that stops when component is destroyed.
    TweenTarget(Component& component)
        : m_world(&component.world()), m_object(static_cast<Object*>(&component)) {}
    /// A tween that stops when the referenced object or component is destroyed.
    template <class T>
    requires std::is_base_of_v<SceneObject, T> || std::is_base_of_v<Component, T>
    TweenTarget(const Ref<T>& ref) {
        if (T* p = ref.get()) {
            m_world = &p->world();
            m_object = Ref<Object>(static_cast<Object*>(p));
        }
    }

    /// The world the tween runs in, or nullptr for a dead reference.
    World* world() const { return m_world; }
    /// The object or component that ends the tween (none for a world-only tween).
    const Ref<Object>& object() const { return m_object; }

private:
    World* m_world = nullptr;
    Ref<Object> m_object;
};

} // namespace pa
