#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace pa {
class Collider;
class World;
} // namespace pa

namespace pa::detail {

struct ColliderProxy;
class ObjectLinks;

/// Turns the touching collider pairs of each physics step into trigger enter / stay / exit and
/// collision enter / exit, and delivers them from a snapshot, so that callbacks may destroy or
/// change anything.
class ContactTracker {
public:
    /// A new pair must touch this closely (signed distance) to begin; an existing pair lasts as
    /// long as Bullet keeps contact points for it, which stops enter / exit flicker at rest.
    static constexpr float kBeginDistance = 0.0f;

    /// Starts collecting the pairs of a new step.
    void Begin();
    /// Notes one contact point between two colliders (in any order).
    void Add(const ColliderProxy& a, const ColliderProxy& b, float distance, const Vec3& point);
    /// Compares the step's pairs with the previous step's and calls the hooks, on the components
    /// of each collider's object and of the object of the body it moves with (as links find it).
    void Deliver(World& world, const ObjectLinks& links);
    /// Forgets every pair (no exits are sent).
    void Clear();

private:
    enum class Kind : std::uint8_t {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionExit
    };
    struct Pair {
        std::uint64_t key = 0; // lower id, higher id
        bool trigger = false;
        Ref<Collider> a;
        Ref<Collider> b;
        float distance = 0.0f;
        Vec3 point{0.0f};
        bool operator<(const Pair& o) const {
            return key != o.key ? key < o.key : trigger < o.trigger;
        }
        bool SameAs(const Pair& o) const { return key == o.key && trigger == o.trigger; }
    };
    struct Event {
        Kind kind;
        Ref<Collider> a;
        Ref<Collider> b;
        Vec3 point;
    };

    static void Send(World& world, const ObjectLinks& links, Collider& self,
                     const Ref<Collider>& other, Kind kind, const Vec3& point);

    std::vector<Pair> m_previous; // sorted, unique
    std::vector<Pair> m_current;
};

} // namespace pa::detail
