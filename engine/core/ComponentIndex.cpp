#include "engine/core/ComponentIndex.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <typeinfo>

namespace pa {

void ComponentIndex::Add(Component& c) {
    Group*& group = m_byType[typeid(c)];
    if (!group) {
        m_groups.push_back(std::make_unique<Group>());
        group = m_groups.back().get();
    }
    c.m_indexSlot = group->entries.size();
    group->entries.push_back({m_nextOrder++, &c});
}

void ComponentIndex::Remove(Component& c) {
    auto it = m_byType.find(typeid(c));
    if (it == m_byType.end()) return;
    Group& group = *it->second;
    if (c.m_indexSlot >= group.entries.size() || group.entries[c.m_indexSlot].component != &c)
        return;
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
        if (live == group->entries.end()) return false;
        if (probe(*live->component)) query.matched.push_back(group);
        return true;
    });
    return query.matched;
}

} // namespace pa
