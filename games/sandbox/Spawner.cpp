/*
 * Spreads clones of a template evenly over a horizontal circle around the spawner. Start launches
 * one routine that makes a clone, names and counts it, then waits before the next.
 */
#include "games/sandbox/Spawner.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

#include <cmath>

namespace Sandbox {

void Spawner::Describe(pa::TypeBuilder<Spawner>& t) {
    // Each one is a clone of the prefab: a count past a few thousand is a typing slip.
    t.Group("Spawn")
        .Field("prefab", &Spawner::prefab)
        .Field("count", &Spawner::count)
        .Range(0.0f, 10000.0f);
    t.Field("interval", &Spawner::interval).Range(0.0f, 10.0f).Field("radius", &Spawner::radius);
}

void Spawner::Start() {
    if (prefab) StartRoutine(SpawnAll());
}

pa::Routine Spawner::SpawnAll() {
    for (int i = 0; i < count; ++i) {
        const float angle =
            6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
        // With count 8 and radius 3, clone index 2 sits a quarter turn round, at about (0, 0, 3)
        // from the spawner.
        const pa::Vec3 at =
            transform().position() + pa::Vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
        pa::SceneObject& clone = world().Instantiate(prefab, at, pa::Quat(1, 0, 0, 0));
        clone.SetName(clone.name() + " " + std::to_string(i + 1));
        ++m_spawned;
        world().log().Info("Spawned " + clone.name());
        // The wait also follows the last clone, so the closing log line comes one interval after
        // it.
        co_await pa::Seconds(interval);
    }
    world().log().Info("Spawner done");
}

} // namespace Sandbox
