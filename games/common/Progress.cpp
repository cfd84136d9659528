/*
 * Builds the per-build store keys and keeps levels and coins inside their ranges when they are
 * read or added to. Reads clamp only the returned value and leave the store as it is, while
 * AddInRange writes the clamped sum back.
 */
#include "games/common/Progress.h"

#include "engine/assets/SceneManager.h"

#include <algorithm>

Progress::Progress(pa::World& world)
    : Progress(world, world.Service<pa::SceneManager>().build().id) {}

Progress::Progress(pa::World& world, std::string_view buildId)
    : m_store(world.Service<pa::PreferenceStore>()), m_levelKey(ScopedKey(buildId, kLevelKey)),
      m_sceneNameKey(ScopedKey(buildId, kSceneNameKey)) {}

std::string Progress::ScopedKey(std::string_view buildId, std::string_view key) {
    if (buildId.empty()) return std::string(key);
    return std::string(buildId) + "/" + std::string(key);
}

int Progress::InRange(std::string_view key, int value, int low, int high) const {
    if (value >= low && value <= high) return value;
    const int nearest = std::clamp(value, low, high);
    const std::string name(key);
    m_store.WarnOnce(name, "progress: the stored \"" + name + "\" is " + std::to_string(value) +
                               ", outside " + std::to_string(low) + " to " + std::to_string(high) +
                               "; it is read as " + std::to_string(nearest));
    return nearest;
}

int Progress::AddInRange(std::string_view key, int delta, int fallback, int low, int high) {
    // Widened so that the sum cannot overflow: 2147483647 coins plus 5 fails the range test and is
    // stored as 2147483647.
    const long long stored = m_store.GetInt(key, fallback);
    const long long sum = stored + delta;
    // In range, the increment is one step of the store, so another program's write meanwhile
    // is never overwritten.
    if (stored >= low && stored <= high && sum >= low && sum <= high)
        return InRange(key, m_store.AddInt(key, delta, fallback), low, high);
    // Either the old value or the sum is out of range, so the result is set outright: -20 coins
    // plus 10 counts from 0 and stores 10.
    const long long from = InRange(key, static_cast<int>(stored), low, high);
    const int value = static_cast<int>(std::clamp<long long>(from + delta, low, high));
    m_store.SetInt(key, value);
    return value;
}
