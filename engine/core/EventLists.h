#pragma once

#include "engine/core/WorldService.h"

#include <memory>
#include <unordered_map>

namespace pa {

/// The subscriber lists of the class-level events in one world, keyed by the event they belong
/// to; they go with the world, so nothing outside it points at its components.
class EventLists : public WorldService {
public:
    explicit EventLists(World& world) : WorldService(world) {}

    /// The list slot of the event at key (empty until the event is first used in this world).
    std::shared_ptr<void>& Slot(const void* key) { return m_lists[key]; }

private:
    std::unordered_map<const void*, std::shared_ptr<void>> m_lists;
};

/// The class-level event lists of world.
EventLists& EventListsOf(World& world);

} // namespace pa
