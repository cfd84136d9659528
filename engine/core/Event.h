#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace pa {

class World;

/// A list of callbacks raised together: static (a class-level member) or held by one object.
/// Subscribers are called in subscription order; a raise works on a snapshot of the list, so
/// subscribing during a raise takes effect from the next raise, and a subscriber removed during a
/// raise is not called afterwards.
template <class... Args> class Event {
public:
    using Id = std::uint64_t;

    /// Adds a callback owned by owner (used to remove it); returns its id.
    Id Subscribe(const void* owner, std::function<void(Args...)> fn) {
        auto s = std::make_shared<Sub>();
        s->owner = owner;
        s->id = ++m_nextId;
        s->fn = std::move(fn);
        m_subs.push_back(s);
        return s->id;
    }
    /// Adds obj->method as a callback, removable by the same pair.
    template <class C> Id Subscribe(C* obj, void (C::*method)(Args...)) {
        Id id = Subscribe(obj, [obj, method](Args... a) { (obj->*method)(a...); });
        m_subs.back()->method = MethodKey(method);
        // A component belongs to one world; RaiseIn keeps another world's raises from it.
        if constexpr (requires(C * c) { c->world(); }) m_subs.back()->world = &obj->world();
        return id;
    }
    /// Removes the callback with id.
    void Unsubscribe(Id id) {
        Remove([id](const Sub& s) { return s.id == id; });
    }
    /// Removes every callback of owner.
    void UnsubscribeAll(const void* owner) {
        Remove([owner](const Sub& s) { return s.owner == owner; });
    }
    /// Removes the callback obj->method.
    template <class C> void Unsubscribe(C* obj, void (C::*method)(Args...)) {
        const auto key = MethodKey(method);
        Remove([&](const Sub& s) { return s.owner == obj && s.method == key; });
    }
    /// True when at least one callback is subscribed.
    bool HasSubscribers() const { return !m_subs.empty(); }
    /// Number of subscribed callbacks.
    std::size_t subscriberCount() const { return m_subs.size(); }

    /// Calls every subscriber in order; nothing happens without subscribers.
    void Raise(Args... args) { RaiseFor(nullptr, args...); }

    /// As Raise, but only for the subscribers of world's components (and those of no world): a
    /// class-level event is shared by every world alive, and one world's report must not reach
    /// the components of another.
    void RaiseIn(const World& world, Args... args) { RaiseFor(&world, args...); }

private:
    // Calls the live subscribers of a snapshot; with only set, just those of that world or none.
    void RaiseFor(const World* only, Args... args) {
        if (m_subs.empty()) return;
        auto snapshot = m_subs;
        for (const auto& s : snapshot) {
            if (!s->removed && (!only || !s->world || s->world == only)) s->fn(args...);
        }
    }

    struct Sub {
        const void* owner = nullptr;
        Id id = 0;
        std::vector<unsigned char> method;
        std::function<void(Args...)> fn;
        const World* world = nullptr;
        bool removed = false;
    };
    template <class M> static std::vector<unsigned char> MethodKey(M method) {
        std::vector<unsigned char> key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    template <class P> void Remove(P pred) {
        for (auto it = m_subs.begin(); it != m_subs.end();) {
            if (pred(**it)) {
                (*it)->removed = true;
                it = m_subs.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<std::shared_ptr<Sub>> m_subs;
    Id m_nextId = 0;
};

} // namespace pa
