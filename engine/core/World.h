#pragma once

#include "engine/core/Asset.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/Handles.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/MoveLog.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WorldService.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pa {

/// Everything of one running program: scenes and their objects, time, random, log, the routine
/// scheduler and the engine services. Tests make as many worlds as they like.
class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Advances one frame of dt seconds in the fixed frame order.
    void Step(float dt);

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Random& random() { return m_random; }
    Log& log() { return m_log; }
    Scheduler& scheduler() { return m_scheduler; }
    HandleTable& handles() { return m_handles; }

    // Scenes --------------------------------------------------------------------------------

    /// The scene new objects go to.
    Scene& ActiveScene() { return *m_active; }
    /// Creates an empty scene and makes it active (the previous active scene stays loaded).
    Scene& CreateScene(std::string name);
    /// Destroys every object of scene at once and removes the scene.
    void UnloadScene(Scene& scene);
    /// Every loaded scene, the persistent one included (not the dormant one).
    std::vector<Scene*> LoadedScenes() const;
    /// The scene of objects kept across scene loads.
    Scene& PersistentScene() { return *m_persistent; }
    /// The scene that holds template prototypes.
    Scene& DormantScene() { return *m_dormant; }
    /// Keeps root's tree alive across scene loads (moves it to the persistent scene).
    void DontDestroyOnLoad(SceneObject& object);

    // Objects -------------------------------------------------------------------------------

    /// Creates an active, empty object under parent (or as a root of the active scene).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Creates an object whose components get no hooks until Awaken is called on its tree root
    /// (used by loaders, which set fields first). scene defaults to the parent's or the active one.
    SceneObject& CreateUnborn(std::string name, SceneObject* parent, Scene* scene = nullptr);
    /// Runs Awake and OnEnable, in tree order, for the unborn objects of root's tree.
    void Awaken(SceneObject& root);

    /// Destroys object (with its children) at the end of the frame.
    void Destroy(SceneObject& object);
    /// Destroys object (with its children) after delay seconds.
    void Destroy(SceneObject& object, float delay);
    /// Removes component at the end of the frame.
    void Destroy(Component& component);
    /// Destroys object (with its children) now.
    void DestroyImmediate(SceneObject& object);
    /// Removes component now.
    void DestroyImmediate(Component& component);

    /// Clones source's tree (components and fields; references inside the tree point to the clone).
    /// Without a position the clone keeps source's local placement under parent.
    SceneObject& Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
    /// Clones source's tree at a world position and rotation.
    SceneObject& Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    /// Clones a template's prototype.
    SceneObject& Instantiate(const TemplateRef& tmpl, SceneObject* parent = nullptr);
    /// Clones a template's prototype at a world position and rotation.
    SceneObject& Instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);

    /// Clones source's tree without running hooks (for loaders; call Awaken on the result).
    SceneObject& CloneUnborn(const SceneObject& source, SceneObject* parent,
                             Scene* scene = nullptr);

    /// Every component of class T on active objects of the loaded scenes, in creation order.
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const;
    /// The first such component, or nullptr.
    template <class T> T* FindFirst(bool includeInactive = false) const;
    /// The first active object called name in the loaded scenes, or nullptr.
    SceneObject* FindObject(std::string_view name) const;

    // Pause ---------------------------------------------------------------------------------

    /// Pauses or resumes the game. While paused game time stands still: only the trees kept
    /// running (a pause panel) get their hooks, routines and delayed calls, and fixed steps,
    /// physics, pointer events over colliders, tweens and animators wait. Input, scene loads,
    /// Start and the UI's pointer phase go on, so the panel still answers presses.
    void SetPaused(bool paused) { m_paused = paused; }
    /// True while the game is paused.
    bool paused() const { return m_paused; }
    /// Keeps root's tree running while the world is paused (a pause panel and its switches).
    void KeepRunningWhilePaused(SceneObject& root);
    /// True when c's hooks, routines and delayed calls run now: always, unless paused.
    bool RunsNow(const Component& c) const;

    // Edit mode -----------------------------------------------------------------------------

    /// Puts the world in the level editor's edit mode, where no game code runs at all: Step does
    /// nothing (no Start, Update, physics step, routine, delayed call or tween), and clones made
    /// meanwhile (an editor command's tiles) stay unborn like loaded objects, without Awake or
    /// OnEnable. Unlike a pause, nothing is kept running.
    void SetEditMode(bool editing) { m_editMode = editing; }
    /// True while the world is in edit mode.
    bool editMode() const { return m_editMode; }

    // Services ------------------------------------------------------------------------------

    /// The service of class T, created as T(World&) on first use.
    template <class T> T& Service();
    /// The service of class T if it exists.
    template <class T> T* FindService() const;
    /// Installs a service built elsewhere (for services that need arguments).
    template <class T> T& InstallService(std::unique_ptr<T> service);

    /// A counter that grows whenever any transform changes (placement or parent), so systems that
    /// mirror transforms can skip their checks when nothing moved.
    std::uint64_t transformEpoch() const { return m_transformEpoch; }
    /// Notes that the transform of object changed (its descendants moved with it).
    void NoteTransformChanged(SceneObject& object) {
        ++m_transformEpoch;
        if (m_moves.enabled()) m_moves.Note(object);
    }
    /// The objects moved since the log's consumer (the physics) last took it.
    MoveLog& moveLog() { return m_moves; }

    /// Milliseconds the last frame spent in its fixed steps (FixedUpdate and physics).
    float lastFixedStepMs() const { return m_lastFixedStepMs; }

    /// True while the world is being torn down.
    bool shuttingDown() const { return m_shuttingDown; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    void ReparentObject(SceneObject& o, SceneObject* parent);
    /// True when FindAll reports c: not a template prototype, and active unless asked otherwise.
    static bool Findable(const Component& c, bool includeInactive);

    SceneObject& NewObject(std::string name, SceneObject* parent, Scene* scene, bool unborn);
    void Register(Component& c);
    /// The one way a component's stage changes: runs the hooks that lead from where c is towards
    /// `to`, as far as its flags and its object allow. False when a hook destroyed c.
    bool Transition(Component& c, Component::Stage to);
    void RefreshActive(SceneObject& o, bool parentActive);
    void RunStarts();
    void FreeObject(SceneObject& o);
    void KillComponent(Component& c);
    void DestroyTree(SceneObject& o);
    void WindDown(SceneObject& root);
    void MarkPending(SceneObject& o);
    void DetachFromParent(SceneObject& o);
    void FlushDestroyQueue();
    void Compact();
    SceneObject& Clone(const SceneObject& source, SceneObject* parent, const Vec3* position,
                       const Quat* rotation, Scene* scene = nullptr, bool awaken = true);
    void AddService(std::type_index type, std::unique_ptr<WorldService> service);
    template <class F> void ForEachLive(unsigned char hook, F&& f);
    template <class F> void ForServices(F&& f);

    HandleTable m_handles;
    Time m_time;
    Random m_random;
    Log m_log;
    Scheduler m_scheduler;

    SlotMap<std::unique_ptr<SceneObject>> m_objects; // owns every object of every scene
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_active = nullptr;
    Scene* m_persistent = nullptr;
    Scene* m_dormant = nullptr;

    std::vector<Component*> m_components; // creation order, holes after immediate destruction
    // Beside each entry of m_components: its class's frame hooks, so that a frame walk reads this
    // list and touches only the components whose hook does something.
    std::vector<unsigned char> m_frameHooks;
    ComponentIndex m_index; // the same components by class, for FindAll
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<SceneObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    struct TimedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<TimedDestroy> m_timedDestroys;
    std::size_t m_holes = 0; // null entries in m_components
    double m_fixedAccumulator = 0.0;

    std::unordered_map<std::type_index, WorldService*> m_serviceByType;
    std::vector<std::unique_ptr<WorldService>> m_services; // by order(), then creation
    bool m_shuttingDown = false;
    bool m_paused = false;
    bool m_editMode = false;
    std::vector<Ref<SceneObject>> m_keepRunning; // trees that run while paused
    float m_lastFixedStepMs = 0.0f;
    std::uint64_t m_transformEpoch = 0;
    MoveLog m_moves;
};

inline bool World::Findable(const Component& c, bool includeInactive) {
    const SceneObject& o = c.object();
    if (o.scene().kind() == Scene::Kind::Dormant) return false;
    return includeInactive || o.activeInHierarchy();
}

template <class T> std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    m_index.Visit(typeid(T), &ComponentIndex::IsA<T>, [&](Component& c) {
        if (Findable(c, includeInactive)) out.push_back(ComponentIndex::As<T>(c));
        return false;
    });
    return out;
}

template <class T> T* World::FindFirst(bool includeInactive) const {
    T* first = nullptr;
    m_index.Visit(typeid(T), &ComponentIndex::IsA<T>, [&](Component& c) {
        if (!Findable(c, includeInactive)) return false;
        first = ComponentIndex::As<T>(c);
        return true;
    });
    return first;
}

template <class T> T& World::Service() {
    if (T* s = FindService<T>()) return *s;
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    AddService(typeid(T), std::move(service));
    return ref;
}

template <class T> T* World::FindService() const {
    auto it = m_serviceByType.find(typeid(T));
    return it == m_serviceByType.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T> T& World::InstallService(std::unique_ptr<T> service) {
    T& ref = *service;
    AddService(typeid(T), std::move(service));
    return ref;
}

} // namespace pa
