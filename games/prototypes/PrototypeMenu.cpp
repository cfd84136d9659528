/*
 * Cycles through the build's scenes, one press at a time.
 */
#include "games/prototypes/PrototypeMenu.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

void PrototypeMenu::Describe(pa::TypeBuilder<PrototypeMenu>& t) {
    t.Group("UI").Field("nextButton", &PrototypeMenu::nextButton).Required();
    t.Method("Next", &PrototypeMenu::Next);
}

void PrototypeMenu::Next() {
    auto& scenes = world().Service<pa::SceneManager>();
    // With no scenes the remainder below would divide by zero; with two, index 1 wraps to (1 + 1)
    // % 2 = 0.
    if (scenes.sceneCount() == 0 || scenes.loadPending()) return;
    scenes.LoadScene((scenes.activeBuildIndex() + 1) % scenes.sceneCount());
}
