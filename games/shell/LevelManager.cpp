#include "games/shell/LevelManager.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "games/common/Progress.h"

#include <algorithm>
#include <string>

namespace {
// The scene of level: index level - 1 up to level 10, a random one beyond. An index the build does
// not have is clamped to its first or last scene, so a short build never leaves a dead screen.
int BuildIndexFor(int level, int sceneCount, pa::Random& random) {
    if (level >= LevelManager::kFirstRandomLevel) return random.Range(0, sceneCount);
    return std::clamp(level - 1, 0, sceneCount - 1);
}
} // namespace

void LevelManager::Awake() {
    if (LiveInstances() < 2) {
        world().DontDestroyOnLoad(object());
        return;
    }
    world().Destroy(object());
}

void LevelManager::Start() {
    // A duplicate removed in Awake takes no further action.
    if (destroyPending()) return;
    auto& scenes = world().Service<pa::SceneManager>();
    // A scene the caller chose to play (--scene) is played, whatever level the store holds.
    if (scenes.activeIsChosen()) return;
    const int count = scenes.sceneCount();
    if (count == 0) {
        world().log().Error("LevelManager: the build list is empty; no level scene to open");
        return;
    }
    const int level = Progress(world()).Level();
    const int buildIndex = BuildIndexFor(level, count, world().random());
    if (level < kFirstRandomLevel && buildIndex != level - 1)
        world().log().Warn("LevelManager: level " + std::to_string(level) +
                           " has no scene at build index " + std::to_string(level - 1) + " of " +
                           std::to_string(count) + "; opening build index " +
                           std::to_string(buildIndex));
    scenes.LoadScene(buildIndex);
}

int LevelManager::LiveInstances() const {
    const auto all = world().FindAll<LevelManager>();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [](const LevelManager* m) { return !m->destroyPending(); }));
}
