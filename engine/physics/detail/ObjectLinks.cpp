/*
 * Keeps lists of the bodies, colliders and joints on each scene object, reached through the index
 * in the object's handle. The slot table leads to a pooled entry, which the first Add obtains and
 * the Remove that empties all three lists gives back. The pointers are not owned. The index alone
 * is the key, so links must be removed before a slot passes to another object, or that object
 * would inherit them.
 */
#include "engine/physics/detail/ObjectLinks.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace pa::detail {

namespace {
std::size_t SlotOf(const SceneObject& object) {
    return object.handle().index;
}

// Erasing in place keeps the others in order, so FirstBody still returns the earliest body added;
// an absent item changes nothing.
template <class T> void EraseOne(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
} // namespace

BodyEntity* ObjectLinks::BodyAbove(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (BodyEntity* b = FirstBody(*o)) return b;
    }
    return nullptr;
}

const ObjectLinks::Entry* ObjectLinks::Find(const SceneObject& object) const {
    const std::size_t slot = SlotOf(object);
    if (slot >= m_entryOfSlot.size() || m_entryOfSlot[slot] == 0) return nullptr;
    return &m_entries[m_entryOfSlot[slot] - 1];
}

// The reference lasts only until the next Obtain, which may grow m_entries and move its contents.
ObjectLinks::Entry& ObjectLinks::Obtain(const SceneObject& object) {
    const std::size_t slot = SlotOf(object);
    if (slot >= m_entryOfSlot.size()) m_entryOfSlot.resize(slot + 1, 0);
    if (m_entryOfSlot[slot] == 0) {
        std::uint32_t entry;
        if (!m_freeEntries.empty()) {
            entry = m_freeEntries.back();
            m_freeEntries.pop_back();
        } else {
            entry = static_cast<std::uint32_t>(m_entries.size());
            m_entries.emplace_back();
        }
        // Position 0 is stored as 1, since 0 means no entry.
        m_entryOfSlot[slot] = entry + 1;
    }
    return m_entries[m_entryOfSlot[slot] - 1];
}

void ObjectLinks::Release(const SceneObject& object) {
    const std::size_t slot = SlotOf(object);
    // The slot must have an entry: a stored 0 would wrap around in this unsigned subtraction.
    const std::uint32_t entry = m_entryOfSlot[slot] - 1;
    const Entry& e = m_entries[entry];
    if (!e.bodies.empty() || !e.colliders.empty() || !e.joints.empty()) return;
    // The slot may next hold an object without physics: it must read as none.
    m_entryOfSlot[slot] = 0;
    // The emptied entry stays where it is, because erasing it would shift the positions other
    // slots hold.
    m_freeEntries.push_back(entry);
}

void ObjectLinks::Add(const SceneObject& object, ColliderProxy& proxy) {
    Obtain(object).colliders.push_back(&proxy);
}

void ObjectLinks::Remove(const SceneObject& object, ColliderProxy& proxy) {
    const std::size_t slot = SlotOf(object);
    if (slot >= m_entryOfSlot.size() || m_entryOfSlot[slot] == 0) return;
    EraseOne(m_entries[m_entryOfSlot[slot] - 1].colliders, &proxy);
    Release(object);
}

void ObjectLinks::Add(const SceneObject& object, BodyEntity& body) {
    Obtain(object).bodies.push_back(&body);
}

void ObjectLinks::Remove(const SceneObject& object, BodyEntity& body) {
    const std::size_t slot = SlotOf(object);
    if (slot >= m_entryOfSlot.size() || m_entryOfSlot[slot] == 0) return;
    EraseOne(m_entries[m_entryOfSlot[slot] - 1].bodies, &body);
    Release(object);
}

void ObjectLinks::Add(const SceneObject& object, JointEntity& joint) {
    Obtain(object).joints.push_back(&joint);
}

void ObjectLinks::Remove(const SceneObject& object, JointEntity& joint) {
    const std::size_t slot = SlotOf(object);
    if (slot >= m_entryOfSlot.size() || m_entryOfSlot[slot] == 0) return;
    EraseOne(m_entries[m_entryOfSlot[slot] - 1].joints, &joint);
    Release(object);
}

} // namespace pa::detail
