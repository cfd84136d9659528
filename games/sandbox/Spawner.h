#pragma once

#include "engine/core/Component.h"

namespace Sandbox {

/// Clones a template around itself, one every interval, on a routine.
class Spawner : public pa::Component {
public:
    pa::TemplateRef prefab;
    int count = 8;
    float interval = 0.5f;
    float radius = 3.0f;

    void Start() override;
    /// Number of clones made so far.
    int spawned() const { return m_spawned; }

    static void Describe(pa::TypeBuilder<Spawner>& t);

private:
    pa::Routine SpawnAll();
    int m_spawned = 0;
};

} // namespace Sandbox
