#pragma once

#include "engine/core/SlotMap.h"

#include <cstddef>

namespace pa {

class Object;

/// Turns the ids of scene objects and components into live objects; an id whose object is gone
/// resolves to nullptr.
class HandleTable {
public:
    using Id = SlotMap<Object*>::Id;

    /// Gives object a fresh id.
    Id Acquire(Object* object) { return m_slots.Insert(object); }
    /// Frees the slot of id; later lookups of it yield nullptr.
    void Release(Id id) { m_slots.Erase(id); }
    /// The live object of id, or nullptr when it was released.
    Object* Resolve(Id id) const {
        Object* const* object = m_slots.Find(id);
        return object ? *object : nullptr;
    }
    /// Number of live ids.
    std::size_t liveCount() const { return m_slots.size(); }

private:
    SlotMap<Object*> m_slots;
};

/// Base of everything a Ref can point at: scene objects and components.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// The id this object is known by while it lives.
    HandleTable::Id handle() const { return m_handle; }
    /// The table its id lives in.
    HandleTable* handleTable() const { return m_handles; }
    /// True from Destroy until the object is freed at the end of the frame.
    bool destroyPending() const { return m_destroyPending; }

private:
    friend class World;
    HandleTable* m_handles = nullptr;
    HandleTable::Id m_handle;
    bool m_destroyPending = false;
};

} // namespace pa
