#pragma once

#include <cstdint>
#include <vector>

namespace pa {
class SceneObject;
}

namespace pa::detail {

struct BodyEntity;
struct ColliderProxy;
struct JointEntity;

/// The registered colliders, bodies and joints that sit on each scene object, found by the object's
/// slot index, so that the subtree of a moved object is searched without looking at components.
class ObjectLinks {
public:
    /// Records that proxy's collider sits on object.
    void Add(const SceneObject& object, ColliderProxy& proxy);
    /// Forgets a recorded collider.
    void Remove(const SceneObject& object, ColliderProxy& proxy);
    /// Records that body's Rigidbody sits on object.
    void Add(const SceneObject& object, BodyEntity& body);
    /// Forgets a recorded body.
    void Remove(const SceneObject& object, BodyEntity& body);
    /// Records that joint's Joint sits on object.
    void Add(const SceneObject& object, JointEntity& joint);
    /// Forgets a recorded joint.
    void Remove(const SceneObject& object, JointEntity& joint);

    /// The joints recorded on object (empty when none).
    const std::vector<JointEntity*>& Joints(const SceneObject& object) const {
        static const std::vector<JointEntity*> none;
        const Entry* e = Find(object);
        return e ? e->joints : none;
    }

    /// The first body recorded on object, or nullptr.
    BodyEntity* FirstBody(const SceneObject& object) const {
        const Entry* e = Find(object);
        return e && !e->bodies.empty() ? e->bodies.front() : nullptr;
    }

    /// The first body recorded on object or on its nearest ancestor that has one, or nullptr.
    BodyEntity* BodyAbove(const SceneObject& object) const;

    /// Calls onBody for every body and onCollider for every collider on object.
    template <class OnBody, class OnCollider>
    void Visit(const SceneObject& object, OnBody&& onBody, OnCollider&& onCollider) const {
        const Entry* e = Find(object);
        if (!e) return;
        for (BodyEntity* b : e->bodies)
            onBody(*b);
        for (ColliderProxy* p : e->colliders)
            onCollider(*p);
    }

private:
    struct Entry {
        std::vector<BodyEntity*> bodies;
        std::vector<ColliderProxy*> colliders;
        std::vector<JointEntity*> joints;
    };
    const Entry* Find(const SceneObject& object) const;
    Entry& Obtain(const SceneObject& object);
    void Release(const SceneObject& object);

    // Per slot index: 0 for none, else 1 + the position of the object's entry; most objects of a
    // scene carry no physics, so the slot table stays four bytes an object.
    std::vector<std::uint32_t> m_entryOfSlot;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_freeEntries;
};

} // namespace pa::detail
