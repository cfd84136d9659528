#include "engine/core/MoveLog.h"

#include "engine/core/SceneObject.h"

namespace pa {

void MoveLog::Note(SceneObject& object) {
    if (!m_enabled || object.m_moveNoted) return;
    object.m_moveNoted = true;
    m_objects.emplace_back(&object);
}

void MoveLog::Take(std::vector<SceneObject*>& out) {
    out.clear();
    for (const Ref<SceneObject>& r : m_objects) {
        // A destroyed object reads as none; its slot may already hold another object.
        if (SceneObject* o = r.get()) {
            o->m_moveNoted = false;
            out.push_back(o);
        }
    }
    m_objects.clear();
}

} // namespace pa
