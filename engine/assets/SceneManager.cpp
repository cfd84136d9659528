/*
 * Switches the world from one scene of the build list to another. LoadScene only records an index
 * in m_pending; OnSceneLoadPhase later takes it and passes it to Open, which runs LoadNow and
 * turns an exception into a log entry and m_lastError. Calling LoadNow directly skips the wait and
 * lets the exception reach the caller.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Excerpt.h"
#include "engine/core/World.h"

namespace pa {

SceneManager::SceneManager(World& world) : WorldService(world, -1000) {}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        world().log().Error("LoadScene: build index " + std::to_string(buildIndex) +
                            " is not in the build list of " + std::to_string(sceneCount()) +
                            " scenes");
        return false;
    }
    // A later request replaces an earlier one, while a refused request leaves the earlier one
    // pending.
    m_pending = buildIndex;
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    const int index = m_build.IndexOf(name);
    if (index < 0) {
        world().log().Error("LoadScene: no scene called " + Excerpt(name) + " in the build list");
        return false;
    }
    m_pending = index;
    return true;
}

void SceneManager::LoadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount())
        throw LoadError("build " + m_build.id + ": no scene at build index " +
                        std::to_string(buildIndex));
    // Dropped before loading, so a request made from an onSceneLoaded handler survives until the
    // next load phase.
    m_pending.reset();
    World& w = world();
    // Taken before CreateScene, so the unload below gets the previous scene whichever one is
    // active by then.
    Scene& old = w.ActiveScene();
    const BuildList::Entry& entry = m_build.scenes[static_cast<std::size_t>(buildIndex)];
    Scene& fresh = w.CreateScene(entry.name);
    fresh.SetBuildIndex(buildIndex);
    fresh.SetPath(entry.path);
    // From here the old scene is given up: a file that fails to load does not bring it back.
    w.UnloadScene(old);
    try {
        w.Service<AssetDatabase>().LoadSceneFile(entry.path, fresh);
    } catch (const LoadError& e) {
        // The build list that names the scene comes first: the fault may be the entry's own (a
        // template, a data asset or a picture named as a scene).
        if (m_build.id.empty()) throw;
        throw LoadError(BuildList::EntryPlace(m_build.id, buildIndex) + ": " + e.what());
    }
    // Reached only on success, and before the event, so handlers see no stale error.
    m_lastError.clear();
    onSceneLoaded.Raise(fresh);
}

void SceneManager::Open(int buildIndex) {
    try {
        LoadNow(buildIndex);
    } catch (const std::exception& e) {
        m_lastError = e.what();
        world().log().Error(std::string("scene load failed: ") + e.what());
    }
}

void SceneManager::OnSceneLoadPhase() {
    if (!m_pending) return;
    const int index = *m_pending;
    m_pending.reset();
    Open(index);
}

int SceneManager::chosenLevel() const {
    if (!activeIsChosen() || m_build.levelName.empty()) return 0;
    const std::string& name = m_build.scenes[static_cast<std::size_t>(m_chosen)].name;
    const std::string& step = m_build.levelName;
    if (name.size() <= step.size() || name.compare(0, step.size(), step) != 0) return 0;
    const std::string digits = name.substr(step.size());
    // Six digits at most keep stoi within int. With levelName "Level", "Level12" gives 12, while
    // "Level03" and "Level2b" give 0.
    if (digits.size() > 6 || digits.front() == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(digits);
}

int SceneManager::activeBuildIndex() const {
    return const_cast<World&>(world()).ActiveScene().buildIndex();
}

std::string SceneManager::activeName() const {
    return const_cast<World&>(world()).ActiveScene().name();
}

} // namespace pa
