#pragma once

#include "engine/assets/BuildList.h"
#include "engine/core/Event.h"
#include "engine/core/WorldService.h"

#include <optional>
#include <string>

namespace pa {

class Scene;

/// Opens the scenes of the running build. A load is requested during a frame and takes effect at
/// the start of the next one (frame phase 2): the old scene's objects are disabled and destroyed,
/// then the new scene's objects are created.
class SceneManager : public WorldService {
public:
    explicit SceneManager(World& world);

    /// Sets the build whose scenes are opened by index or name.
    void SetBuild(BuildList build) { m_build = std::move(build); }
    /// The running build.
    const BuildList& build() const { return m_build; }

    /// Requests the scene at buildIndex; false (and an error in the log) when there is none.
    bool LoadScene(int buildIndex);
    /// Requests the scene called name; false (and an error in the log) when there is none.
    bool LoadScene(const std::string& name);
    /// Opens the scene at buildIndex at once (program start, tests); throws LoadError.
    void LoadNow(int buildIndex);
    /// Marks buildIndex as the scene the caller chose to play (`--scene`): while it is the active
    /// scene, the build's own sequencing (a saved level's redirect) leaves it be.
    void SetChosen(int buildIndex) { m_chosen = buildIndex; }
    /// True while the active scene is the one the caller chose.
    bool activeIsChosen() const { return m_chosen >= 0 && m_chosen == activeBuildIndex(); }
    /// The level the active scene stands for when the caller chose it and it is named after the
    /// build's level step ("Level3", "House2"); 0 otherwise.
    int chosenLevel() const;

    /// Build index of the active scene (-1 when it is not from the build).
    int activeBuildIndex() const;
    /// Name of the active scene.
    std::string activeName() const;
    /// Number of scenes in the build list.
    int sceneCount() const { return static_cast<int>(m_build.scenes.size()); }
    /// True while a requested load has not taken effect.
    bool loadPending() const { return m_pending.has_value(); }
    /// The message of the last load that failed (empty when none did).
    const std::string& lastError() const { return m_lastError; }

    /// Raised after a scene's objects were created.
    Event<Scene&> onSceneLoaded;

    void OnSceneLoadPhase() override;

private:
    void Open(int buildIndex);

    BuildList m_build;
    std::optional<int> m_pending;
    int m_chosen = -1;
    std::string m_lastError;
};

} // namespace pa
