#pragma once

#include "engine/core/Handles.h"

#include <functional>
#include <utility>

namespace pa {

class World;

/// What a callback belongs to: a component, a scene object, or a whole world. Anything that keeps
/// a callback for later drops it, uncalled, once its owner is destroyed, so a callback may use its
/// owner freely and never outlives it. A world owner lasts as long as the world.
class CallbackOwner {
public:
    /// Owned by a component or a scene object, until it is destroyed.
    CallbackOwner(const Object& object) : m_table(object.handleTable()), m_id(object.handle()) {}
    /// Owned by a world: for callbacks that belong to no one object (tools, tests).
    CallbackOwner(const World& world) : m_world(&world) {}

    /// True while the owner lives (an object never given an id counts as gone).
    bool alive() const { return m_world || (m_table && m_table->Resolve(m_id)); }
    /// True when both name the same owner.
    friend bool operator==(const CallbackOwner& a, const CallbackOwner& b) {
        return a.m_world == b.m_world && a.m_table == b.m_table && a.m_id.index == b.m_id.index &&
               a.m_id.generation == b.m_id.generation;
    }

private:
    const World* m_world = nullptr;
    HandleTable* m_table = nullptr;
    HandleTable::Id m_id;
};

/// fn wrapped to do nothing once owner is destroyed, for stores that keep plain functions.
template <class... Args>
std::function<void(Args...)> WhileOwned(CallbackOwner owner, std::function<void(Args...)> fn) {
    if (!fn) return {};
    return [owner, fn = std::move(fn)](Args... args) {
        if (owner.alive()) fn(args...);
    };
}

} // namespace pa
