#pragma once

#include "engine/core/Event.h"
#include "engine/core/EventLists.h"

namespace pa {

/// A class-level event: declared once as a static member (`inline static const
/// pa::ClassEvent<Player*> OnPlayerPushing;`), it holds nothing itself and names a subscriber list
/// that every world keeps for it, so a raise in one world never reaches another world's
/// components. The rules of Event (order, snapshot, owners) hold for each world's list.
template <class... Args> class ClassEvent {
public:
    using Id = typename Event<Args...>::Id;

    constexpr ClassEvent() = default;
    ClassEvent(const ClassEvent&) = delete;
    ClassEvent& operator=(const ClassEvent&) = delete;

    /// The subscriber list of this event in world.
    Event<Args...>& In(World& world) const {
        std::shared_ptr<void>& slot = EventListsOf(world).Slot(this);
        if (!slot) slot = std::make_shared<Event<Args...>>();
        return *static_cast<Event<Args...>*>(slot.get());
    }
    /// Adds obj->method to the list of obj's world, removable by the same pair.
    template <class C> Id Subscribe(C* obj, void (C::*method)(Args...)) const {
        return In(obj->world()).Subscribe(obj, method);
    }
    /// Removes obj->method from the list of obj's world.
    template <class C> void Unsubscribe(C* obj, void (C::*method)(Args...)) const {
        In(obj->world()).Unsubscribe(obj, method);
    }
    /// Calls the subscribers of world in order.
    void Raise(World& world, Args... args) const { In(world).Raise(args...); }
};

} // namespace pa
