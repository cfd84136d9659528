#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace pa {

class Component;

/// The world's components filed by dynamic class, each class's list in creation order, so that
/// finding the components of a class visits only the lists of that class and its subclasses
/// rather than every component with a dynamic_cast.
class ComponentIndex {
public:
    /// Tells whether a component is of the class asked for; run once per class it meets.
    using Probe = bool (*)(const Component&);

    /// Files c under its dynamic class, after every component filed before it.
    void Add(Component& c);
    /// Takes c out; its place stays a hole until Compact.
    void Remove(Component& c);
    /// Closes the holes Remove left, keeping the order.
    void Compact();

    /// Calls f on every filed component of class wanted (probe tells which classes derive from
    /// it) in creation order, until f returns true. f must not add or remove components.
    template <class F> void Visit(std::type_index wanted, Probe probe, F&& f) const;

    /// The probe for class T.
    template <class T> static bool IsA(const Component& c) {
        if constexpr (std::is_base_of_v<T, Component>)
            return true;
        else
            return dynamic_cast<const T*>(&c) != nullptr;
    }
    /// c as the class T it was found as (a plain cast where the class tree allows it).
    template <class T> static T* As(Component& c) {
        if constexpr (requires(Component * p) { static_cast<T*>(p); })
            return static_cast<T*>(&c);
        else
            return dynamic_cast<T*>(&c);
    }

private:
    struct Entry {
        std::uint64_t order;  // creation order across all classes
        Component* component; // nullptr once removed
    };
    struct Group {
        std::vector<Entry> entries;
        bool holes = false;
    };
    struct Query {
        std::vector<const Group*> matched;
        std::vector<const Group*> undecided; // classes with no live component to probe yet
        std::size_t seen = 0;                // groups looked at so far, of m_groups
    };

    /// The groups of class wanted and its subclasses, probing the classes met since last time.
    const std::vector<const Group*>& Matching(std::type_index wanted, Probe probe) const;

    /// The group of class type (made when create is set and it is new), or nullptr.
    Group* GroupOf(const std::type_info& type, bool create);

    std::vector<std::unique_ptr<Group>> m_groups;         // by first appearance of the class
    std::unordered_map<std::type_index, Group*> m_byType; // by class name
    std::unordered_map<const std::type_info*, Group*> m_byAddress; // fast path, no name hashing
    mutable std::unordered_map<std::type_index, Query> m_queries;
    std::uint64_t m_nextOrder = 0;
    bool m_holes = false;
};

template <class F> void ComponentIndex::Visit(std::type_index wanted, Probe probe, F&& f) const {
    const std::vector<const Group*>& groups = Matching(wanted, probe);
    if (groups.size() == 1) {
        for (const Entry& e : groups.front()->entries) {
            if (e.component && f(*e.component)) return;
        }
        return;
    }
    // Several classes: merge their lists, each already in creation order.
    std::vector<std::size_t> at(groups.size(), 0);
    for (;;) {
        const Entry* next = nullptr;
        std::size_t from = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::vector<Entry>& list = groups[g]->entries;
            std::size_t& i = at[g];
            while (i < list.size() && !list[i].component)
                ++i;
            if (i < list.size() && (!next || list[i].order < next->order)) {
                next = &list[i];
                from = g;
            }
        }
        if (!next) return;
        ++at[from];
        if (f(*next->component)) return;
    }
}

} // namespace pa
