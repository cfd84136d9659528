/*
 * Files components by dynamic class and finds the class lists that match a wanted type. Add stores
 * an entry's position in the component itself, so Remove can blank that entry without a search,
 * and Compact later closes the gaps and renumbers. Matching remembers its answer for each wanted
 * type and probes only the classes still undecided.
 */
#include "engine/core/ComponentIndex.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <typeinfo>

namespace pa {

ComponentIndex::Group* ComponentIndex::GroupOf(const std::type_info& type, bool create) {
    if (auto known = m_byAddress.find(&type); known != m_byAddress.end()) return known->second;
    // A class seen through another type_info object (possible across shared libraries), or new.
    auto named = m_byType.find(type);
    if (named == m_byType.end()) {
        if (!create) return nullptr;
        m_groups.push_back(std::make_unique<Group>());
        named = m_byType.emplace(type, m_groups.back().get()).first;
    }
    m_byAddress.emplace(&type, named->second);
    return named->second;
}

void ComponentIndex::Add(Component& c) {
    Group* group = GroupOf(typeid(c), true);
    // The slot is taken before the push, so it is the new entry's index. The order number runs
    // across all groups, which lets Visit merge several lists by creation.
    c.m_indexSlot = group->entries.size();
    group->entries.push_back({m_nextOrder++, &c});
}

void ComponentIndex::Remove(Component& c) {
    Group* found = GroupOf(typeid(c), false);
    if (!found) return;
    Group& group = *found;
    // A second Remove finds the entry already blank and stops here.
    if (c.m_indexSlot >= group.entries.size() || group.entries[c.m_indexSlot].component != &c)
        return;
    // Erasing would shift later entries and make their stored slots wrong.
    group.entries[c.m_indexSlot].component = nullptr;
    group.holes = true;
    m_holes = true;
}

void ComponentIndex::Compact() {
    if (!m_holes) return;
    for (auto& group : m_groups) {
        if (!group->holes) continue;
        std::size_t kept = 0;
        for (const Entry& e : group->entries) {
            if (!e.component) continue;
            // With entries A, hole, B, component B moves from slot 2 to slot 1.
            e.component->m_indexSlot = kept;
            group->entries[kept++] = e;
        }
        group->entries.resize(kept);
        group->holes = false;
    }
    m_holes = false;
}

const std::vector<const ComponentIndex::Group*>& ComponentIndex::Matching(std::type_index wanted,
                                                                          Probe probe) const {
    Query& query = m_queries[wanted];
    for (; query.seen < m_groups.size(); ++query.seen)
        query.undecided.push_back(m_groups[query.seen].get());
    // A class is probed on one of its live components; one with none left waits for the next.
    std::erase_if(query.undecided, [&](const Group* group) {
        auto live = std::find_if(group->entries.begin(), group->entries.end(),
                                 [](const Entry& e) { return e.component != nullptr; });
        // False keeps the class undecided for a later call; true drops it from the list whether or
        // not it matched.
        if (live == group->entries.end()) return false;
        if (probe(*live->component)) query.matched.push_back(group);
        return true;
    });
    return query.matched;
}

} // namespace pa
