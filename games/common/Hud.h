#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <string_view>

namespace pa {
class World;
}

namespace pa::games {

/// The level line every game's HUD shows: "Level 3" (or "House 3" when the build says so).
std::string LevelLabel(int level, std::string_view levelName = "Level");

/// Shows or hides object; nothing happens when it is gone.
void SetShown(const Ref<SceneObject>& object, bool shown);

/// Shows or hides the object of component; nothing happens when it is gone.
template <class C> void SetShown(const Ref<C>& component, bool shown) {
    if (component) component->object().SetActive(shown);
}

/// Loads the active scene of the build again (a result panel's "try again", the pause panel's
/// Restart).
void ReloadActiveScene(World& world);

/// The level a HUD shows as being played: the level of the scene the caller chose to play
/// (`--scene Level3`), else the saved level.
int PlayedLevel(World& world);

} // namespace pa::games
