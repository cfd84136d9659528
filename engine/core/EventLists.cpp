/*
 * Fetches a world's class-level event lists through its service lookup.
 */
#include "engine/core/EventLists.h"

#include "engine/core/World.h"

namespace pa {

EventLists& EventListsOf(World& world) {
    return world.Service<EventLists>();
}

} // namespace pa
