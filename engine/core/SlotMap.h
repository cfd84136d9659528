#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace pa {

/// Values kept in reusable slots and named by ids of slot index and generation. Insert, Erase and
/// Find are O(1). Erasing bumps the slot's generation, so the erased id (and every copy of it)
/// resolves to nothing from then on, even after the slot holds a new value.
///
/// Edge cases:
/// - A default-made Id names nothing: live generations start at 1.
/// - A slot whose generation would wrap is retired instead of reused, so an old id can never
///   come back to life; with 32-bit generations that costs one slot per 4 billion reuses.
/// - Freed slots are reused most recently freed first.
/// - Pointers from Find stay valid until the next Insert.
template <class T, class Generation = std::uint32_t> class SlotMap {
    static_assert(std::is_unsigned_v<Generation>, "generations count up and must not go negative");

public:
    /// Identity of one entry: the slot and the generation it had when the entry went in.
    struct Id {
        std::uint32_t index = 0;
        Generation generation = 0;
        friend bool operator==(const Id&, const Id&) = default;
    };

    /// Stores value in a free slot and returns the id that names it.
    Id Insert(T value) {
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            if (m_slots.size() >= std::numeric_limits<std::uint32_t>::max())
                throw std::length_error("SlotMap: out of slot indices");
            index = static_cast<std::uint32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.value.emplace(std::move(value));
        ++m_live;
        return {index, slot.generation};
    }

    /// Removes the entry of id; false when id names nothing (stale, default or never issued).
    bool Erase(Id id) {
        if (!Find(id)) return false;
        Slot& slot = m_slots[id.index];
        slot.value.reset();
        --m_live;
        if (slot.generation == std::numeric_limits<Generation>::max()) return true; // retired
        ++slot.generation;
        m_free.push_back(id.index);
        return true;
    }

    /// The value of id, or nullptr when id names nothing.
    T* Find(Id id) { return const_cast<T*>(std::as_const(*this).Find(id)); }
    /// The value of id, or nullptr when id names nothing.
    const T* Find(Id id) const {
        if (id.index >= m_slots.size()) return nullptr;
        const Slot& slot = m_slots[id.index];
        return slot.value && slot.generation == id.generation ? &*slot.value : nullptr;
    }
    /// True while id names a live entry.
    bool Contains(Id id) const { return Find(id) != nullptr; }

    /// Number of live entries.
    std::size_t size() const { return m_live; }
    /// True when no entry is live.
    bool empty() const { return m_live == 0; }

    /// Calls f(id, value) for every live entry by ascending slot index (which is not insertion
    /// order once slots are reused). f may erase any entry, the one it was given included: erased
    /// entries not yet reached are skipped. Entries f inserts may or may not be visited, and an
    /// insert ends the life of the value reference f holds.
    template <class F> void ForEach(F&& f) {
        for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
            Slot& slot = m_slots[i];
            if (slot.value) f(Id{i, slot.generation}, *slot.value);
        }
    }

private:
    struct Slot {
        std::optional<T> value;
        Generation generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free; // reused last in, first out
    std::size_t m_live = 0;
};

} // namespace pa
