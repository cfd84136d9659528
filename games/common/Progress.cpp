/*
 * Works out the per-build store keys once, at construction, so later reads and writes use them as
 * they are.
 */
#include "games/common/Progress.h"

#include "engine/assets/SceneManager.h"

Progress::Progress(pa::World& world)
    : Progress(world, world.Service<pa::SceneManager>().build().id) {}

Progress::Progress(pa::World& world, std::string_view buildId)
    : m_store(world.Service<pa::PreferenceStore>()), m_levelKey(ScopedKey(buildId, kLevelKey)),
      m_sceneNameKey(ScopedKey(buildId, kSceneNameKey)) {}

// Build "brick" and key "Level" give "brick/Level".
std::string Progress::ScopedKey(std::string_view buildId, std::string_view key) {
    if (buildId.empty()) return std::string(key);
    return std::string(buildId) + "/" + std::string(key);
}
