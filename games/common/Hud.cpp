/*
 * Small helpers for HUD code: they build the level label, toggle objects, reload the running scene
 * and pick the level number to display.
 */
#include "games/common/Hud.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "games/common/Progress.h"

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

int PlayedLevel(World& world) {
    // A chosen level of 0 or less counts as no choice and falls back to the saved one.
    const int chosen = world.Service<SceneManager>().chosenLevel();
    return chosen > 0 ? chosen : Progress(world).Level();
}

} // namespace pa::games
