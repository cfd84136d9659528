/*
 * Small HUD helpers: label text, null-tolerant showing and hiding, and a reload that asks the
 * scene manager for the build index already active.
 */
#include "games/common/Hud.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"

namespace pa::games {

std::string LevelLabel(int level, std::string_view levelName) {
    return std::string(levelName) + " " + std::to_string(level);
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void ReloadActiveScene(World& world) {
    auto& scenes = world.Service<SceneManager>();
    scenes.LoadScene(scenes.activeBuildIndex());
}

} // namespace pa::games
