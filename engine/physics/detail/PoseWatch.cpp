/*
 * Takes a snapshot of local placement and parent for an object and its ancestors, nearest first,
 * and later compares it exactly, without tolerance, against the live objects.
 */
#include "engine/physics/detail/PoseWatch.h"

#include "engine/core/SceneObject.h"

namespace pa::detail {

void PoseWatch::Capture(const SceneObject& object, const SceneObject* stop) {
    m_count = 0;
    m_more.clear();
    for (const SceneObject* o = &object; o && o != stop; o = o->parent()) {
        const Transform& t = o->transform();
        const Level level{o, o->parent(), t.localPosition(), t.localRotation(), t.localScale()};
        if (m_count < kInline)
            m_inline[m_count] = level;
        else
            m_more.push_back(level);
        ++m_count;
    }
}

PoseWatch::Change PoseWatch::Check() const {
    Change change = Change::None;
    // Bottom up, so that a moved-away ancestor is never read after its child left it.
    for (std::size_t i = 0; i < m_count; ++i) {
        const Level& l = At(i);
        // A changed parent outranks a move already found lower down and ends the check, since the
        // levels recorded above it belong to the old chain.
        if (l.object->parent() != l.parent) return Change::Reparented;
        const Transform& t = l.object->transform();
        if (t.localPosition() != l.position || t.localRotation() != l.rotation ||
            t.localScale() != l.scale)
            change = Change::Moved;
    }
    return change;
}

} // namespace pa::detail
