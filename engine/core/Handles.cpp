/*
 * Hands out slot ids for objects and reuses freed slots; raising a slot's generation on release
 * makes the ids given out earlier for it stop matching.
 */
#include "engine/core/Handles.h"

namespace pa {

HandleTable::Id HandleTable::Acquire(Object* object) {
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back({});
    }
    m_slots[index].object = object;
    ++m_live;
    return {index, m_slots[index].generation};
}

void HandleTable::Release(Id id) {
    if (id.index >= m_slots.size()) return;
    Slot& s = m_slots[id.index];
    // A repeated release stops here, keeping the slot from entering the free list twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    m_free.push_back(id.index);
    --m_live;
}

} // namespace pa
