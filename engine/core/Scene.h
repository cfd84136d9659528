#pragma once

#include <string>
#include <vector>

namespace pa {

class SceneObject;
class World;

/// A set of root objects loaded together. Besides the game scenes, every world has a persistent
/// scene (objects kept across loads) and a dormant scene (template prototypes, never updated).
class Scene {
public:
    enum class Kind { Normal, Persistent, Dormant };

    Scene(World& world, std::string name, Kind kind)
        : m_world(world), m_name(std::move(name)), m_kind(kind) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene's name ("Level1").
    const std::string& name() const { return m_name; }
    /// Position in the build list, -1 when the scene is not from one.
    int buildIndex() const { return m_buildIndex; }
    /// Sets the build index (scene loader).
    void SetBuildIndex(int index) { m_buildIndex = index; }
    /// The file the scene was loaded from (empty for scenes made in code).
    const std::string& path() const { return m_path; }
    /// Sets the file name (scene loader).
    void SetPath(std::string path) { m_path = std::move(path); }
    /// Normal, persistent or dormant.
    Kind kind() const { return m_kind; }
    /// The root objects in order.
    const std::vector<SceneObject*>& roots() const { return m_roots; }
    /// The first root with the given name, or nullptr.
    SceneObject* FindRoot(const std::string& name) const;
    /// The world the scene belongs to.
    World& world() const { return m_world; }

private:
    friend class World;
    friend class SceneObject;
    friend class Transform;
    World& m_world;
    std::string m_name;
    std::string m_path;
    int m_buildIndex = -1;
    Kind m_kind;
    std::vector<SceneObject*> m_roots;
};

} // namespace pa
