#pragma once

// A compact copy of what sphere sweeps read of every collider in the broadphase, so that a sweep
// through a crowd touches a few dense arrays instead of the tree, the collision objects and the
// proxies, wherever those were allocated.

#include "engine/core/Math.h"
#include "engine/physics/detail/ShapeGeometry.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pa {
class Collider;
class SceneObject;
} // namespace pa

namespace pa::detail {

struct ColliderProxy;

/// Placed shapes of the colliders the broadphase holds, with their bounds, in dense arrays and a
/// uniform grid over the bounds. The scene keeps it in step: a collider enters it when it enters
/// the broadphase, its copy follows every placement, and it leaves with it.
class QueryStore {
public:
    /// The slot of a collider that is not stored.
    static constexpr std::uint32_t kAbsent = ~std::uint32_t{0};

    /// Who a stored shape belongs to: what a query reads before it needs the proxy.
    struct Owner {
        ColliderProxy* proxy = nullptr;
        Collider* collider = nullptr;
        SceneObject* object = nullptr; // the collider's object (its layer is read there)
        std::uint32_t serial = 0;      // registration number: orders hits at equal distances
        bool trigger = false;
    };
    /// The owner record of p as p stands now.
    static Owner OwnerOf(ColliderProxy& p);

    /// Stores p's placed shape (p.world), or notes that its copy is behind: a stored copy is
    /// brought up to date by the next query, so a body that moves every step between queries
    /// costs one flag here, and the grid one update for many moves.
    void Place(ColliderProxy& p);
    /// Forgets p (nothing when it is not stored).
    void Remove(ColliderProxy& p);
    /// Reads p's owner record again if p is stored (its definition changed).
    void Renew(ColliderProxy& p);
    /// How many colliders are stored.
    std::size_t size() const { return m_items.size(); }

    /// Calls visit(owner, shape) once for every stored collider whose bounds meet the box
    /// [lo, hi], in no particular order. Returns false, visiting nothing, when the box covers too
    /// many cells for the grid to beat the broadphase.
    template <class Visit> bool Overlapping(const Vec3& lo, const Vec3& hi, Visit&& visit);

private:
    // Cell coordinates of a box: a range on each axis.
    struct Cells {
        std::int32_t lo[3] = {0, 0, 0};
        std::int32_t hi[3] = {-1, -1, -1};
        std::int64_t Count() const;
        bool operator==(const Cells&) const = default;
    };
    struct Item {
        Vec3 lo{0.0f};
        Vec3 hi{0.0f};
        std::uint32_t stamp = 0; // the last query that visited it
        bool large = false;      // listed in m_large instead of cells
        bool behind = false;     // p.world moved since the copy was taken (listed in m_behind)
        Cells cells;             // the cells the slot is listed in
    };

    static Cells CellsOf(const Vec3& lo, const Vec3& hi);
    static std::uint64_t Key(std::int32_t x, std::int32_t y, std::int32_t z);
    // Calls f with the key of every cell of c.
    template <class F> static void ForEachKey(const Cells& c, F&& f) {
        for (std::int32_t x = c.lo[0]; x <= c.hi[0]; ++x) {
            for (std::int32_t y = c.lo[1]; y <= c.hi[1]; ++y) {
                for (std::int32_t z = c.lo[2]; z <= c.hi[2]; ++z)
                    f(Key(x, y, z));
            }
        }
    }
    // Takes the placed shape of every slot that is behind again, and moves it between cells.
    void CatchUp();
    void Enter(std::uint32_t slot);
    void Leave(std::uint32_t slot);
    void Renumber(std::uint32_t from, std::uint32_t to);

    std::vector<Item> m_items;        // by slot: what the bounds test reads
    std::vector<WorldShape> m_shapes; // by slot: what the exact test reads
    std::vector<Owner> m_owners;      // by slot: what the hit reads
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> m_grid;
    std::vector<std::uint32_t> m_large;  // slots whose bounds cover too many cells
    std::vector<std::uint32_t> m_behind; // slots whose copy is behind (may list one twice)
    std::uint32_t m_stamp = 0;
};

template <class Visit> bool QueryStore::Overlapping(const Vec3& lo, const Vec3& hi, Visit&& visit) {
    constexpr std::int64_t kMostCells = 64;
    const Cells range = CellsOf(lo, hi);
    if (range.Count() > kMostCells) return false;
    CatchUp();
    if (++m_stamp == 0) {
        for (Item& item : m_items)
            item.stamp = 0;
        m_stamp = 1;
    }
    auto test = [&](std::uint32_t slot) {
        Item& item = m_items[slot];
        if (item.stamp == m_stamp) return;
        item.stamp = m_stamp;
        if (item.hi.x < lo.x || item.lo.x > hi.x || item.hi.y < lo.y || item.lo.y > hi.y ||
            item.hi.z < lo.z || item.lo.z > hi.z)
            return;
        visit(m_owners[slot], m_shapes[slot]);
    };
    for (const std::uint32_t slot : m_large)
        test(slot);
    if (m_grid.empty()) return true;
    ForEachKey(range, [&](std::uint64_t key) {
        const auto cell = m_grid.find(key);
        if (cell == m_grid.end()) return;
        for (const std::uint32_t slot : cell->second)
            test(slot);
    });
    return true;
}

} // namespace pa::detail
