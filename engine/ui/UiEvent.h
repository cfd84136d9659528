#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace pa {

/// Listeners added in code to a button's click or a slider's change. Listeners run in the order
/// they were added; one removed while the event runs is not called afterwards, and one added while
/// it runs is called from the next time on. A listener belongs to an owner and is dropped,
/// uncalled, once the owner is destroyed.
template <class... Args> class UiEvent {
public:
    using ListenerId = typename Event<Args...>::Id;

    /// Adds fn, called while owner lives, and returns an id that removes it.
    ListenerId AddListener(CallbackOwner owner, std::function<void(Args...)> fn) {
        return m_event.Subscribe(owner, std::move(fn));
    }
    /// Removes the listener with id.
    void RemoveListener(ListenerId id) { m_event.Unsubscribe(id); }
    /// Removes every listener added in code.
    void RemoveAllListeners() { m_event.Clear(); }
    /// Number of listeners whose owner lives.
    std::size_t listenerCount() const { return m_event.subscriberCount(); }
    /// Calls every listener in order.
    void Invoke(Args... args) { m_event.Raise(args...); }

private:
    Event<Args...> m_event;
};

} // namespace pa
