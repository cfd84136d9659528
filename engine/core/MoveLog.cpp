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
    m_alive.clear();
    for (const Ref<SceneObject>& r : m_objects) {
        // A destroyed object reads as none; its slot may already hold another object.
        if (SceneObject* o = r.get()) m_alive.push_back(o);
    }
    m_objects.clear();
    for (SceneObject* o : m_alive) {
        // One below a noted object moved with it: the walk of the subtree covers it.
        bool carried = false;
        for (const SceneObject* a = o->parent(); a && !carried; a = a->parent())
            carried = a->m_moveNoted;
        if (!carried) out.push_back(o);
    }
    for (SceneObject* o : m_alive)
        o->m_moveNoted = false;
}

} // namespace pa
