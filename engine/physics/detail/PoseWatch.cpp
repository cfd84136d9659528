#include "engine/physics/detail/PoseWatch.h"

#include "engine/core/SceneObject.h"

namespace pa::detail {

void PoseWatch::Capture(const SceneObject& object, const SceneObject* stop) {
    m_levels.clear();
    for (const SceneObject* o = &object; o && o != stop; o = o->parent()) {
        const Transform& t = o->transform();
        m_levels.push_back({o, o->parent(), t.localPosition(), t.localRotation(), t.localScale()});
    }
}

PoseWatch::Change PoseWatch::Check() const {
    Change change = Change::None;
    // Bottom up, so that a moved-away ancestor is never read after its child left it.
    for (const Level& l : m_levels) {
        if (l.object->parent() != l.parent) return Change::Reparented;
        const Transform& t = l.object->transform();
        if (t.localPosition() != l.position || t.localRotation() != l.rotation ||
            t.localScale() != l.scale)
            change = Change::Moved;
    }
    return change;
}

} // namespace pa::detail
