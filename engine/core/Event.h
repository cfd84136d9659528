#pragma once

#include "engine/core/CallbackOwner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace pa {

/// A list of callbacks raised together, held by one object (a class-level event keeps one such
/// list per world, see ClassEvent). Subscribers are called in subscription order; a raise works on
/// a snapshot of the list, so subscribing during a raise takes effect from the next raise, and a
/// subscriber removed during a raise is not called afterwards. Every subscriber has an owner: once
/// the owner is destroyed the subscriber is dropped without being called, so a forgotten
/// unsubscribe never reaches a dead object.
template <class... Args> class Event {
public:
    using Id = std::uint64_t;

    /// Adds fn, called while owner lives; returns its id.
    Id Subscribe(CallbackOwner owner, std::function<void(Args...)> fn) {
        DropDead();
        auto s = std::make_shared<Sub>(Sub{owner, ++m_nextId, {}, std::move(fn)});
        m_subs.push_back(s);
        return s->id;
    }
    /// Adds obj->method (obj a component or scene object), removable by the same pair.
    template <class C> Id Subscribe(C* obj, void (C::*method)(Args...)) {
        Id id = Subscribe(CallbackOwner(*obj), [obj, method](Args... a) { (obj->*method)(a...); });
        m_subs.back()->method = MethodKey(method);
        return id;
    }
    /// Removes the callback with id.
    void Unsubscribe(Id id) {
        Remove([id](const Sub& s) { return s.id == id; });
    }
    /// Removes the callback obj->method.
    template <class C> void Unsubscribe(C* obj, void (C::*method)(Args...)) {
        const CallbackOwner owner(*obj);
        const auto key = MethodKey(method);
        Remove([&](const Sub& s) { return s.owner == owner && s.method == key; });
    }
    /// Removes every callback of owner.
    void UnsubscribeAll(const CallbackOwner& owner) {
        Remove([&](const Sub& s) { return s.owner == owner; });
    }
    /// Removes every callback.
    void Clear() {
        Remove([](const Sub&) { return true; });
    }
    /// True when at least one callback with a live owner is subscribed.
    bool HasSubscribers() const { return subscriberCount() > 0; }
    /// Number of subscribed callbacks whose owner lives.
    std::size_t subscriberCount() const {
        return static_cast<std::size_t>(std::count_if(
            m_subs.begin(), m_subs.end(), [](const auto& s) { return s->owner.alive(); }));
    }

    /// Calls every subscriber in order; nothing happens without subscribers.
    void Raise(Args... args) {
        DropDead();
        if (m_subs.empty()) return;
        auto snapshot = m_subs;
        for (const auto& s : snapshot) {
            // An owner destroyed by an earlier subscriber of this raise is skipped as well.
            if (!s->removed && s->owner.alive()) s->fn(args...);
        }
    }

private:
    struct Sub {
        CallbackOwner owner;
        Id id = 0;
        std::vector<unsigned char> method;
        std::function<void(Args...)> fn;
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
    void DropDead() {
        Remove([](const Sub& s) { return !s.owner.alive(); });
    }
    std::vector<std::shared_ptr<Sub>> m_subs;
    Id m_nextId = 0;
};

} // namespace pa
