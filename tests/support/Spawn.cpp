/*
 * Builds a scene from JSON in separate passes and wakes its roots only after every pass has
 * succeeded, so no Awake runs on a half-read scene.
 */
#include "tests/support/Spawn.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectReader.h"

namespace pa::test {

std::vector<SceneObject*> Spawn(World& world, const nlohmann::json& objects, SpawnRules rules) {
    ObjectReader reader(world, world.Service<AssetDatabase>(), "test fixture");
    try {
        for (std::size_t i = 0; i < objects.size(); ++i)
            reader.Create(objects[i], nullptr, world.ActiveScene(),
                          "/objects/" + std::to_string(i));
        reader.ReadFields();
        if (rules == SpawnRules::Checked) reader.Verify();
    } catch (...) {
        for (SceneObject* r : reader.roots())
            world.DestroyImmediate(*r);
        throw;
    }
    // Awakening one root may destroy another, whose Ref then yields null and is skipped.
    std::vector<Ref<SceneObject>> alive(reader.roots().begin(), reader.roots().end());
    for (const Ref<SceneObject>& r : alive) {
        if (SceneObject* o = r.get()) world.Awaken(*o);
    }
    return reader.roots();
}

} // namespace pa::test
