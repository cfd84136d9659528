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
    std::string m_lastError;
};

} // namespace pa
