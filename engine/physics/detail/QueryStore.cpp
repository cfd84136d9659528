#include "engine/physics/detail/QueryStore.h"

#include "engine/physics/Collider.h"
#include "engine/physics/detail/ColliderProxy.h"

#include <algorithm>
#include <cmath>

namespace pa::detail {

namespace {

// Edge of a grid cell in world units: a crowd's sweeps of a few units meet a few cells.
constexpr float kCell = 4.0f;
// Bounds wider than this many cells are listed apart and looked at by every query.
constexpr std::int64_t kMostItemCells = 8;
// Cell coordinates are kept within +-2^20 (21 bits each in a key); beyond, a box is large.
constexpr double kFarthestCell = 1 << 20;
// Bounds are widened by this much, so that rounding never drops a shape the exact test would hit.
constexpr float kBoundsSlack = 1e-3f;

void Bounds(const WorldShape& s, Vec3& lo, Vec3& hi) {
    switch (s.kind) {
    case WorldShape::Kind::Sphere:
        lo = s.center - Vec3(s.radius);
        hi = s.center + Vec3(s.radius);
        break;
    case WorldShape::Kind::Capsule:
        lo = glm::min(s.segA, s.segB) - Vec3(s.radius);
        hi = glm::max(s.segA, s.segB) + Vec3(s.radius);
        break;
    case WorldShape::Kind::Box: {
        const glm::mat3 r = glm::mat3_cast(s.rotation);
        const Vec3 e = glm::abs(r[0]) * s.halfExtents.x + glm::abs(r[1]) * s.halfExtents.y +
                       glm::abs(r[2]) * s.halfExtents.z;
        lo = s.center - e;
        hi = s.center + e;
        break;
    }
    }
    const Vec3 slack = Vec3(kBoundsSlack) + glm::max(glm::abs(lo), glm::abs(hi)) * 1e-6f;
    lo -= slack;
    hi += slack;
}

} // namespace

std::int64_t QueryStore::Cells::Count() const {
    std::int64_t n = 1;
    for (int i = 0; i < 3; ++i)
        n *= std::max<std::int64_t>(0, std::int64_t{hi[i]} - lo[i] + 1);
    return n;
}

QueryStore::Cells QueryStore::CellsOf(const Vec3& lo, const Vec3& hi) {
    Cells c;
    for (int i = 0; i < 3; ++i) {
        const double a = std::floor(static_cast<double>(lo[i]) / kCell);
        const double b = std::floor(static_cast<double>(hi[i]) / kCell);
        // Beyond the coordinates a key holds (or not a number): as wide as can be.
        if (!(a >= -kFarthestCell && b <= kFarthestCell)) {
            c.lo[i] = -(1 << 20);
            c.hi[i] = 1 << 20;
            continue;
        }
        c.lo[i] = static_cast<std::int32_t>(a);
        c.hi[i] = static_cast<std::int32_t>(b);
    }
    return c;
}

std::uint64_t QueryStore::Key(std::int32_t x, std::int32_t y, std::int32_t z) {
    constexpr std::uint64_t kMask = (std::uint64_t{1} << 21) - 1;
    return (static_cast<std::uint64_t>(x) & kMask) | (static_cast<std::uint64_t>(y) & kMask) << 21 |
           (static_cast<std::uint64_t>(z) & kMask) << 42;
}

QueryStore::Owner QueryStore::OwnerOf(ColliderProxy& p) {
    return {&p, p.collider, &p.collider->object(), p.serial, p.def.isTrigger};
}

void QueryStore::Place(ColliderProxy& p) {
    std::uint32_t slot = p.querySlot;
    if (slot == kAbsent) {
        slot = static_cast<std::uint32_t>(m_items.size());
        p.querySlot = slot;
        m_items.emplace_back();
        m_shapes.push_back(p.world);
        m_owners.push_back(OwnerOf(p));
        Bounds(p.world, m_items.back().lo, m_items.back().hi);
        Enter(slot);
        return;
    }
    Item& item = m_items[slot];
    if (item.behind) return;
    item.behind = true;
    m_behind.push_back(slot);
}

void QueryStore::CatchUp() {
    for (const std::uint32_t slot : m_behind) {
        // A slot freed since, or listed twice, is no longer behind.
        if (slot >= m_items.size() || !m_items[slot].behind) continue;
        Item& item = m_items[slot];
        item.behind = false;
        const WorldShape& now = m_owners[slot].proxy->world;
        m_shapes[slot] = now;
        Bounds(now, item.lo, item.hi);
        const Cells cells = CellsOf(item.lo, item.hi);
        const bool large = cells.Count() > kMostItemCells;
        // Most moves stay within the cells they were in.
        if (large == item.large && (large || cells == item.cells)) continue;
        Leave(slot);
        Enter(slot);
    }
    m_behind.clear();
}

void QueryStore::Remove(ColliderProxy& p) {
    const std::uint32_t slot = p.querySlot;
    if (slot == kAbsent) return;
    p.querySlot = kAbsent;
    Leave(slot);
    const auto last = static_cast<std::uint32_t>(m_items.size() - 1);
    if (slot != last) {
        Renumber(last, slot);
        m_items[slot] = m_items[last];
        m_shapes[slot] = m_shapes[last];
        m_owners[slot] = m_owners[last];
        m_owners[slot].proxy->querySlot = slot;
        // The slot now holds the last one's copy: if that is behind, it is listed by its new slot.
        if (m_items[slot].behind) m_behind.push_back(slot);
    }
    m_items.pop_back();
    m_shapes.pop_back();
    m_owners.pop_back();
}

void QueryStore::Renew(ColliderProxy& p) {
    if (p.querySlot != kAbsent) m_owners[p.querySlot] = OwnerOf(p);
}

void QueryStore::Enter(std::uint32_t slot) {
    Item& item = m_items[slot];
    item.cells = CellsOf(item.lo, item.hi);
    item.large = item.cells.Count() > kMostItemCells;
    if (item.large) {
        m_large.push_back(slot);
        return;
    }
    ForEachKey(item.cells, [&](std::uint64_t key) { m_grid[key].push_back(slot); });
}

void QueryStore::Leave(std::uint32_t slot) {
    const Item& item = m_items[slot];
    auto drop = [slot](std::vector<std::uint32_t>& slots) {
        const auto it = std::find(slots.begin(), slots.end(), slot);
        if (it == slots.end()) return;
        *it = slots.back();
        slots.pop_back();
    };
    if (item.large) {
        drop(m_large);
        return;
    }
    ForEachKey(item.cells, [&](std::uint64_t key) {
        const auto cell = m_grid.find(key);
        if (cell == m_grid.end()) return;
        drop(cell->second);
        if (cell->second.empty()) m_grid.erase(cell);
    });
}

void QueryStore::Renumber(std::uint32_t from, std::uint32_t to) {
    const Item& item = m_items[from];
    auto rename = [from, to](std::vector<std::uint32_t>& slots) {
        std::replace(slots.begin(), slots.end(), from, to);
    };
    if (item.large) {
        rename(m_large);
        return;
    }
    ForEachKey(item.cells, [&](std::uint64_t key) {
        const auto cell = m_grid.find(key);
        if (cell != m_grid.end()) rename(cell->second);
    });
}

} // namespace pa::detail
