#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace pa {

class SceneObject;

/// The objects whose transforms changed since the log was last taken, each noted once. A system
/// that mirrors transforms (the physics) then visits what moved, with its descendants, instead of
/// checking everything it mirrors. Nothing is recorded until a consumer enables the log, and one
/// consumer takes it.
class MoveLog {
public:
    /// Starts recording moves.
    void Enable() { m_enabled = true; }
    /// Whether moves are recorded.
    bool enabled() const { return m_enabled; }
    /// Notes that object's placement or parent changed (once until the next Take).
    void Note(SceneObject& object);
    /// Replaces out with the noted objects still alive that have no noted ancestor (each moved
    /// subtree once, by its top), in the order first noted, and empties the log.
    void Take(std::vector<SceneObject*>& out);
    /// True when nothing was noted since the last Take.
    bool empty() const { return m_objects.empty(); }

private:
    std::vector<Ref<SceneObject>> m_objects;
    std::vector<SceneObject*> m_alive; // the noted objects still alive, while Take runs
    bool m_enabled = false;
};

} // namespace pa
