/*
 * Turns the difference between two steps' touching pairs into hook calls. For each step Begin
 * empties the current list, Add appends an entry per contact point, and Deliver sorts and merges
 * the entries and walks them alongside the previous step's list. The events are complete and
 * m_previous is replaced before the first hook runs, and colliders are held as Refs, so a hook may
 * destroy a collider without upsetting the walk.
 */
#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ObjectLinks.h"

#include <algorithm>

namespace pa::detail {

namespace {
const char* HookName(int kind) {
    // In the order of Kind, whose value is the index; a new kind needs its name at the same place.
    static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit",
                                  "OnCollisionEnter", "OnCollisionExit"};
    return names[kind];
}
} // namespace

void ContactTracker::Begin() {
    m_current.clear();
}

void ContactTracker::Clear() {
    m_current.clear();
    // With no previous pairs left, two colliders that still touch at the next step count as new
    // and get an enter again.
    m_previous.clear();
}

void ContactTracker::Add(const ColliderProxy& a, const ColliderProxy& b, float distance,
                         const Vec3& point) {
    // Ordering by serial makes both argument orders one pair: serials 3 and 7 give the key (3 <<
    // 32) | 7 either way.
    const ColliderProxy& lo = a.serial < b.serial ? a : b;
    const ColliderProxy& hi = a.serial < b.serial ? b : a;
    Pair p;
    p.key = (static_cast<std::uint64_t>(lo.serial) << 32) | hi.serial;
    // The flag is part of a pair's identity, so a collider rebuilt as a trigger ends the old
    // collision with an exit and begins a trigger contact.
    p.trigger = lo.builtTrigger || hi.builtTrigger;
    p.a = Ref<Collider>(lo.collider);
    p.b = Ref<Collider>(hi.collider);
    p.distance = distance;
    p.point = point;
    m_current.push_back(std::move(p));
}

void ContactTracker::Deliver(World& world, const ObjectLinks& links) {
    // One entry a pair, keeping its deepest point.
    std::sort(m_current.begin(), m_current.end(), [](const Pair& x, const Pair& y) {
        if (!x.SameAs(y)) return x < y;
        // The smallest distance comes first and is the one std::unique keeps: of -0.01 and 0.005,
        // -0.01 stays.
        return x.distance < y.distance;
    });
    m_current.erase(std::unique(m_current.begin(), m_current.end(),
                                [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                    m_current.end());

    std::vector<Event> events;
    std::vector<Pair> kept;
    kept.reserve(m_current.size());
    std::size_t i = 0, j = 0;
    // Both lists are sorted, so one pass pairs them up: with A, B before and B, C now, A exits, B
    // lasts and C enters.
    while (i < m_previous.size() || j < m_current.size()) {
        const bool takePrev =
            j == m_current.size() || (i < m_previous.size() && m_previous[i] < m_current[j]);
        const bool takeCur =
            i == m_previous.size() || (j < m_current.size() && m_current[j] < m_previous[i]);
        if (takePrev) {
            const Pair& p = m_previous[i++];
            events.push_back(
                {p.trigger ? Kind::TriggerExit : Kind::CollisionExit, p.a, p.b, p.point});
        } else if (takeCur) {
            Pair& p = m_current[j++];
            // A pair not yet close enough is not kept either, so the next step tests it as new
            // again.
            if (p.distance > kBeginDistance) continue;
            events.push_back(
                {p.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, p.a, p.b, p.point});
            kept.push_back(std::move(p));
        } else {
            Pair& p = m_current[j++];
            ++i;
            // A lasting solid pair sends nothing, as collisions have no stay hook.
            if (p.trigger) events.push_back({Kind::TriggerStay, p.a, p.b, p.point});
            // Keeps the new entry rather than the old, so that a later exit reports the latest
            // point.
            kept.push_back(std::move(p));
        }
    }
    m_previous = std::move(kept);
    m_current.clear();

    for (const Event& e : events) {
        // A partner destroyed since the step (or by an earlier callback) ends the contact quietly.
        if (Collider* a = e.a.get(); a && e.b) Send(world, links, *a, e.b, e.kind, e.point);
        // The second collider is looked up only now, since the hooks just called may have
        // destroyed it.
        if (Collider* b = e.b.get(); b && e.a) Send(world, links, *b, e.a, e.kind, e.point);
    }
}

void ContactTracker::Send(World& world, const ObjectLinks& links, Collider& self,
                          const Ref<Collider>& other, Kind kind, const Vec3& point) {
    const Ref<Collider> selfRef(&self);
    // Collected before any call, because a hook may add or remove components while the list is
    // being walked.
    std::vector<Ref<Component>> recipients;
    for (const auto& c : self.object().components())
        recipients.emplace_back(c.get());
    // The body's object is told as well, unless the collider sits on that same object, whose
    // components would then be called twice.
    if (const BodyEntity* body = links.BodyAbove(self.object());
        body && &body->rigidbody->object() != &self.object()) {
        for (const auto& c : body->rigidbody->object().components())
            recipients.emplace_back(c.get());
    }
    for (const Ref<Component>& r : recipients) {
        Collider* o = other.get();
        // Checked before each call: once either collider is gone, the remaining recipients hear
        // nothing.
        if (!o || !selfRef) return;
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const Contact contact{o, &o->object(), o->object().layer(), point};
        // A std::exception from one hook is logged, and the recipients after it still get their
        // call.
        try {
            switch (kind) {
            case Kind::TriggerEnter:
                c->OnTriggerEnter(contact);
                break;
            case Kind::TriggerStay:
                c->OnTriggerStay(contact);
                break;
            case Kind::TriggerExit:
                c->OnTriggerExit(contact);
                break;
            case Kind::CollisionEnter:
                c->OnCollisionEnter(contact);
                break;
            case Kind::CollisionExit:
                c->OnCollisionExit(contact);
                break;
            }
        } catch (const std::exception& ex) {
            world.log().Error(std::string(HookName(static_cast<int>(kind))) + " on '" +
                              c->object().name() + "': " + ex.what());
        }
    }
}

} // namespace pa::detail
