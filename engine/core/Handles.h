#pragma once

#include <cstdint>
#include <vector>

namespace pa {

class Object;

/// Generational slots that turn ids into live objects: a freed slot bumps its generation, so an
/// old id no longer resolves.
class HandleTable {
public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    /// Gives object a fresh id.
    Id Acquire(Object* object);
    /// Frees the slot of id; later lookups of it yield nullptr.
    void Release(Id id);
    /// The live object of id, or nullptr when it was released.
    Object* Resolve(Id id) const {
        if (id.index >= m_slots.size()) return nullptr;
        const Slot& s = m_slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    /// Number of live ids.
    std::size_t liveCount() const { return m_live; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_live = 0;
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
