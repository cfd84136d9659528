/*
 * Runs the frame, the component life cycle, scenes, destruction and cloning of one world. Step
 * calls the hooks and service phases in a fixed order and ends by emptying the destroy queue.
 * Component stages advance through Transition, whichever of activation, start or destruction asks
 * for it. Hooks may destroy, move or create objects while a loop is running, so the code holds
 * Refs across hook calls, copies lists before walking them and checks again afterwards. Clones are
 * built unborn, filled in completely and only then awakened.
 */
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace pa {

namespace {
// Limits the catching up after a slow frame: with a fixed step of 0.02 s, eight steps cover 0.16 s
// and the rest is dropped.
constexpr int kMaxFixedStepsPerFrame = 8;

std::string Describe(const Component& c) {
    return (c.type() ? c.type()->name : std::string("component")) + " on '" + c.object().name() +
           "'";
}
} // namespace

// Runs one hook, turning an escaping exception into a logged error so that one faulty
// component never stops the frame.
#define PA_GUARDED(component, hook, call)                                                          \
    do {                                                                                           \
        try {                                                                                      \
            call;                                                                                  \
        } catch (const std::exception& e) {                                                        \
            m_log.Error(std::string(hook) + " of " + Describe(component) + ": " + e.what());       \
        }                                                                                          \
    } while (0)

// The two built-in scenes come first in m_scenes, and the last call makes a normal scene active,
// so NewObject has a scene to fall back on from the start.
World::World(std::uint64_t seed) : m_random(seed), m_scheduler(*this) {
    auto persistent = std::make_unique<Scene>(*this, "Persistent", Scene::Kind::Persistent);
    auto dormant = std::make_unique<Scene>(*this, "Templates", Scene::Kind::Dormant);
    m_persistent = persistent.get();
    m_dormant = dormant.get();
    m_scenes.push_back(std::move(persistent));
    m_scenes.push_back(std::move(dormant));
    CreateScene("Untitled");
}

World::~World() {
    m_shuttingDown = true;
    // Objects go first, while the services they unregister from still exist.
    for (auto& scene : m_scenes) {
        // The last root is fetched anew on each pass because destroy hooks may change the list.
        while (!scene->m_roots.empty())
            DestroyTree(*scene->m_roots.back());
    }
    m_services.clear();
}

// ----------------------------------------------------------------------------------------------
// Frame

void World::Step(float dt) {
    // In edit mode nothing below happens, including the emptying of the destroy queue at the end.
    if (m_editMode) return;
    // 1. Time and input.
    m_time.deltaTime = dt;
    // The first frame takes dt as it is; later ones move a fifth of the way towards it, so 0.016
    // followed by a dt of 0.026 gives 0.018. The test needs frameCount before it is incremented
    // below.
    m_time.smoothDeltaTime =
        m_time.frameCount == 0 ? dt : m_time.smoothDeltaTime + (dt - m_time.smoothDeltaTime) * 0.2f;
    // Paused, game time stands still, so every wait and cooldown resumes where it stopped.
    if (!m_paused) m_time.timeExact += dt;
    m_time.runTimeExact += dt;
    // Time is summed in double and only then narrowed, so float rounding does not build up over a
    // long run.
    m_time.time = static_cast<float>(m_time.timeExact);
    ++m_time.frameCount;
    ForServices([&](WorldService& s) { s.OnInputPhase(); });

    // 2. A scene load requested last frame.
    ForServices([&](WorldService& s) { s.OnSceneLoadPhase(); });

    // 3. Start.
    RunStarts();

    // 4. Fixed steps.
    const auto fixedStart = std::chrono::steady_clock::now();
    if (!m_paused) m_fixedAccumulator += dt;
    // Read once per frame, so a hook that changes the fixed step affects the next frame and not
    // this loop.
    const double fixedDt = m_time.fixedDeltaTime;
    int steps = 0;
    // With a step of 0.02 and frames of 0.05, the first frame runs two steps and carries 0.01
    // over, and the second runs three. The small tolerance keeps rounding from delaying a step
    // that is due.
    while (m_fixedAccumulator + 1e-7 >= fixedDt && steps < kMaxFixedStepsPerFrame) {
        m_fixedAccumulator -= fixedDt;
        ++steps;
        ForEachLive(kFixedUpdateHook,
                    [&](Component& c) { PA_GUARDED(c, "FixedUpdate", c.FixedUpdate()); });
        ForServices([&](WorldService& s) { s.OnFixedStep(static_cast<float>(fixedDt)); });
    }
    // At the cap the backlog is thrown away; otherwise slow steps would make the next frame owe
    // even more. A dt of 0.5 at 0.02 per step runs eight steps and drops about 0.34 s.
    if (steps == kMaxFixedStepsPerFrame) m_fixedAccumulator = 0.0;
    m_lastFixedStepMs =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - fixedStart)
            .count();

    // 5. Pointer events.
    ForServices([&](WorldService& s) { s.OnPointerPhase(); });

    // 6. Update.
    ForEachLive(kUpdateHook, [&](Component& c) { PA_GUARDED(c, "Update", c.Update()); });

    // 7. Routines and delayed calls; timed destruction.
    m_scheduler.RunFramePhase();
    // The index moves on only when an entry stays, because erasing one brings the next into its
    // place.
    for (std::size_t i = 0; i < m_timedDestroys.size();) {
        TimedDestroy& t = m_timedDestroys[i];
        // The object was destroyed by other means before its time came.
        if (!t.object) {
            m_timedDestroys.erase(m_timedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (m_time.timeExact + 1e-6 >= t.due) {
            // The pointer is taken out first, because the erase invalidates t. Destroy only marks
            // and queues here; the object is freed in the flush at the end of this frame.
            SceneObject* o = t.object.get();
            m_timedDestroys.erase(m_timedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(*o);
        } else {
            ++i;
        }
    }

    // 8. Tweens (and animators), which belong to the game's time.
    if (!m_paused) ForServices([&](WorldService& s) { s.OnTweenPhase(dt); });

    // 9. LateUpdate, then whoever reads the finished frame.
    ForEachLive(kLateUpdateHook,
                [&](Component& c) { PA_GUARDED(c, "LateUpdate", c.LateUpdate()); });
    ForServices([&](WorldService& s) { s.OnAfterLateUpdate(); });

    // 10. End of frame, then deferred destruction.
    m_scheduler.RunEndOfFrame();
    ForServices([&](WorldService& s) { s.OnEndOfFrame(); });
    // Comes after the end-of-frame routines and services, so they can still reach objects that
    // were queued for destruction during the frame.
    FlushDestroyQueue();
    // The walks pass over a hole by its hook byte; the list is closed up once holes are a
    // quarter of it, not after every frame that destroyed something.
    if (m_holes * 4 > m_components.size()) Compact();
    m_index.Compact();
}

template <class F> void World::ForServices(F&& f) {
    // A snapshot: a service created during a phase joins from the next phase on.
    WorldService* local[16];
    // Up to 16 services fit in the local array, and only a longer list allocates. The copied
    // pointers stay good even if AddService makes m_services grow during the walk.
    std::vector<WorldService*> many;
    WorldService** list = local;
    const std::size_t n = m_services.size();
    if (n > 16) {
        many.resize(n);
        list = many.data();
    }
    for (std::size_t i = 0; i < n; ++i)
        list[i] = m_services[i].get();
    for (std::size_t i = 0; i < n; ++i)
        f(*list[i]);
}

template <class F> void World::ForEachLive(unsigned char hook, F&& f) {
    // Components added during the loop wait for their Start; removed ones leave holes.
    const std::size_t n = m_components.size();
    // Walks by index because a hook may add components and so reallocate the arrays. Compact must
    // not run during this loop, as it would shift components under the index.
    for (std::size_t i = 0; i < n; ++i) {
        // The hook byte is tested first, so holes, whose byte is 0, and classes without this hook
        // are passed over without touching the component.
        if (!(m_frameHooks[i] & hook)) continue;
        Component* c = m_components[i];
        if (c && c->m_stage == Component::Stage::Started && RunsNow(*c)) f(*c);
    }
}

void World::RunStarts() {
    // Repeats until the queue is empty, so components enabled by a Start hook also start in this
    // frame. An entry may be stale or repeated, for instance after a disable and enable before the
    // first start; Transition then does nothing, as the stage is no longer Enabled.
    while (!m_startQueue.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(m_startQueue);
        for (const Ref<Component>& r : batch) {
            if (Component* c = r.get()) Transition(*c, Component::Stage::Started);
        }
    }
}

// Closes the holes in place and keeps the order. The component list and hook bytes must move
// together, and m_worldIndex must follow, since KillComponent finds a component's slot by it.
void World::Compact() {
    std::size_t w = 0;
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (!c) continue;
        c->m_worldIndex = w;
        m_frameHooks[w] = m_frameHooks[i];
        m_components[w++] = c;
    }
    m_components.resize(w);
    m_frameHooks.resize(w);
    m_holes = 0;
}

// ----------------------------------------------------------------------------------------------
// Scenes

Scene& World::CreateScene(std::string name) {
    m_scenes.push_back(std::make_unique<Scene>(*this, std::move(name), Scene::Kind::Normal));
    // A new scene becomes the active one at once, so objects created without a parent or scene go
    // into it.
    m_active = m_scenes.back().get();
    return *m_active;
}

void World::UnloadScene(Scene& scene) {
    // The persistent and dormant scenes stay for the life of the world.
    if (scene.kind() != Scene::Kind::Normal) return;
    while (!scene.m_roots.empty())
        DestroyTree(*scene.m_roots.front());
    // Looked up only after the objects are gone, because their hooks may have changed m_scenes or
    // already unloaded this scene.
    auto it =
        std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == m_scenes.end()) return;
    const bool wasActive = m_active == &scene;
    m_scenes.erase(it);
    if (wasActive) {
        m_active = nullptr;
        for (auto& s : m_scenes) {
            // There is no break, so the normal scene created last among those left becomes active.
            // If none is left, an empty one is made.
            if (s->kind() == Scene::Kind::Normal) m_active = s.get();
        }
        if (!m_active) CreateScene("Untitled");
    }
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : m_scenes) {
        if (s->kind() != Scene::Kind::Dormant) out.push_back(s.get());
    }
    return out;
}

// Moves the whole tree that object belongs to, not just object itself. No hooks run, and a tree
// already in the persistent scene is left alone.
void World::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent())
        root = root->parent();
    if (&root->scene() == m_persistent) return;
    auto& roots = root->m_scene->m_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    m_persistent->m_roots.push_back(root);
    // Each object stores its own scene pointer, so the whole tree has to be updated.
    std::function<void(SceneObject&)> move = [&](SceneObject& o) {
        o.m_scene = m_persistent;
        for (SceneObject* c : o.m_children)
            move(*c);
    };
    move(*root);
}

// Searches depth first, a parent before its children, in scene order starting with the persistent
// scene. The first match wins when names repeat, and an inactive object hides everything below it.
SceneObject* World::FindObject(std::string_view name) const {
    std::function<SceneObject*(SceneObject&)> find = [&](SceneObject& o) -> SceneObject* {
        if (!o.activeInHierarchy()) return nullptr;
        if (o.name() == name) return &o;
        for (SceneObject* c : o.children()) {
            if (SceneObject* f = find(*c)) return f;
        }
        return nullptr;
    };
    for (Scene* s : LoadedScenes()) {
        for (SceneObject* r : s->roots()) {
            if (SceneObject* f = find(*r)) return f;
        }
    }
    return nullptr;
}

// ----------------------------------------------------------------------------------------------
// Objects and their activity

SceneObject& World::NewObject(std::string name, SceneObject* parent, Scene* scene, bool unborn) {
    // A parent decides the scene whatever the caller passed, so a child is created in its parent's
    // scene. With neither given, the active scene is used.
    if (parent) scene = parent->m_scene;
    if (!scene) scene = m_active;
    auto owned = std::make_unique<SceneObject>(SceneObject::Key{}, *this, *scene, std::move(name));
    // The raw pointer is taken before ownership moves into m_objects. The storage key kept on the
    // object is what FreeObject later erases it by.
    SceneObject* o = owned.get();
    o->m_storage = m_objects.Insert(std::move(owned));
    o->m_handles = &m_handles;
    o->m_handle = m_handles.Acquire(o);
    o->m_stage = unborn ? SceneObject::Stage::Unborn : SceneObject::Stage::Live;
    o->m_parent = parent;
    // A child made under an object being destroyed goes with it and never starts: it gets no
    // hooks, so nothing it would register outlives it.
    if (parent && parent->dying()) {
        o->m_stage = SceneObject::Stage::Dying;
        o->m_destroyPending = true;
    }
    o->m_activeInHierarchy =
        scene->kind() != Scene::Kind::Dormant && (!parent || parent->m_activeInHierarchy);
    (parent ? parent->m_children : scene->m_roots).push_back(o);
    return *o;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, nullptr, false);
}

// Components on an unborn object stay at Created, because Transition demands a Live object. Awaken
// makes the object Live and lets the hooks run.
SceneObject& World::CreateUnborn(std::string name, SceneObject* parent, Scene* scene) {
    return NewObject(std::move(name), parent, scene, true);
}

void World::Register(Component& c) {
    c.m_handles = &m_handles;
    c.m_handle = m_handles.Acquire(&c);
    // The index is the slot about to be filled, so it must be read before the push. Both arrays
    // grow together and share it.
    c.m_worldIndex = m_components.size();
    m_components.push_back(&c);
    // A component without a description is taken to have all the frame hooks, so the walks do not
    // skip it.
    m_frameHooks.push_back(c.m_type ? c.m_type->frameHooks
                                    : static_cast<unsigned char>(kAllFrameHooks));
    m_index.Add(c);
}

// Moves c towards a stage as far as its flags allow and runs the hooks on the way. The result
// tells whether c still exists, not whether it got there: after false the caller must not touch c.
// The stage is set before its hook runs, so a nested call from inside the hook sees the new stage
// and does not run the hook twice.
bool World::Transition(Component& c, Component::Stage to) {
    using Stage = Component::Stage;
    const Ref<Component> alive(&c);
    const SceneObject& o = *c.m_object;
    switch (to) {
    case Stage::Created:
        return true;
    case Stage::Awake:
        // Once, when the object is first active after the component was created.
        if (c.m_stage != Stage::Created || o.m_stage != SceneObject::Stage::Live ||
            !o.activeInHierarchy())
            return true;
        c.m_stage = Stage::Awake;
        PA_GUARDED(c, "Awake", c.Awake());
        return bool(alive);
    case Stage::Enabled:
        // As far towards enabled as the flags allow: awake, then enabled if it is switched on.
        if (!Transition(c, Stage::Awake)) return false;
        if (c.m_stage != Stage::Awake && c.m_stage != Stage::Disabled) return true;
        // Tested after Awake has run, since that hook may have switched the component or its
        // object off.
        if (!c.m_enabled || o.m_stage != SceneObject::Stage::Live || !o.activeInHierarchy())
            return true;
        // A Disabled component has had its Start, so it returns directly to Started. One coming
        // from Awake becomes Enabled and waits in the start queue.
        c.m_stage = c.m_stage == Stage::Disabled ? Stage::Started : Stage::Enabled;
        PA_GUARDED(c, "OnEnable", c.OnEnable());
        if (!alive) return false;
        // The stage is read again because OnEnable may have disabled the component, in which case
        // it must not be queued.
        if (c.m_stage == Stage::Enabled) m_startQueue.emplace_back(&c);
        return true;
    case Stage::Started:
        if (c.m_stage != Stage::Enabled) return true;
        c.m_stage = Stage::Started;
        PA_GUARDED(c, "Start", c.Start());
        return bool(alive);
    case Stage::Disabled:
        // Out of the enabled stages; one that never started may still start later.
        if (c.m_stage == Stage::Enabled)
            c.m_stage = Stage::Awake;
        else if (c.m_stage == Stage::Started)
            c.m_stage = Stage::Disabled;
        else
            return true;
        PA_GUARDED(c, "OnDisable", c.OnDisable());
        return bool(alive);
    case Stage::Destroyed:
        // A component that is still enabled gets OnDisable before OnDestroy, and that hook may
        // already have freed it.
        if (!Transition(c, Stage::Disabled)) return false;
        // One that never awoke gets no OnDestroy, and one already told is not told twice.
        if (c.m_stage == Stage::Created || c.m_stage == Stage::Destroyed) return true;
        c.m_stage = Stage::Destroyed;
        PA_GUARDED(c, "OnDestroy", c.OnDestroy());
        return bool(alive);
    }
    return true;
}

void World::RefreshActive(SceneObject& o, bool parentActive) {
    const bool active = o.m_activeSelf && parentActive && o.m_scene->kind() != Scene::Kind::Dormant;
    // Nothing below can change when this object's own state does not, so the walk stops here.
    if (active == o.m_activeInHierarchy) return;
    o.m_activeInHierarchy = active;
    const Ref<SceneObject> self(&o);
    if (o.m_stage == SceneObject::Stage::Live) {
        // Copied as Refs because the hooks may add, remove or destroy components of this object.
        std::vector<Ref<Component>> comps;
        for (auto& c : o.m_components)
            comps.emplace_back(c.get());
        for (const Ref<Component>& r : comps) {
            Component* c = r.get();
            // If a hook switched the object back, the nested call has already dealt with its
            // components, and carrying on would undo that.
            if (!c || o.m_activeInHierarchy != active) continue;
            if (active) {
                Transition(*c, Component::Stage::Enabled);
            } else {
                // Scheduled work is stopped before OnDisable runs, so whatever that hook schedules
                // is not caught by this call.
                m_scheduler.StopAll(*c);
                Transition(*c, Component::Stage::Disabled);
            }
        }
    }
    if (!self) return;
    std::vector<Ref<SceneObject>> kids(o.m_children.begin(), o.m_children.end());
    for (const Ref<SceneObject>& k : kids) {
        // A child that a hook moved elsewhere is no longer this object's concern. The current flag
        // is passed rather than active, since a hook may have changed it.
        if (SceneObject* child = k.get(); child && child->m_parent == &o)
            RefreshActive(*child, o.m_activeInHierarchy);
    }
}

// Gives an unborn tree its Awake and OnEnable hooks, parents before children. Start follows in the
// next RunStarts.
void World::Awaken(SceneObject& root) {
    std::vector<Ref<SceneObject>> order;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        order.emplace_back(&o);
        for (SceneObject* c : o.m_children)
            collect(*c);
    };
    collect(root);
    // The whole tree is made Live before the first hook runs; otherwise a hook that activates
    // another object of the tree would find it Unborn and its components would not awaken.
    for (const Ref<SceneObject>& r : order) {
        SceneObject* o = r.get();
        if (o && o->m_stage == SceneObject::Stage::Unborn) o->m_stage = SceneObject::Stage::Live;
    }
    for (const Ref<SceneObject>& r : order) {
        SceneObject* o = r.get();
        // Inactive objects are Live by now, and their components awaken when RefreshActive
        // switches them on.
        if (!o || !o->activeInHierarchy()) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->m_components)
            comps.emplace_back(c.get());
        for (const Ref<Component>& rc : comps) {
            if (Component* c = rc.get()) Transition(*c, Component::Stage::Enabled);
        }
    }
}

void World::ReparentObject(SceneObject& o, SceneObject* parent) {
    // An object being destroyed stays in its tree (moved out, it would never be freed), and no
    // object joins such a tree (it would be freed with it while still enabled).
    if (o.dying() || (parent && parent->dying())) return;
    // Must come before m_parent and m_scene change, because they tell which list holds the object.
    DetachFromParent(o);
    o.m_parent = parent;
    Scene* scene = parent ? parent->m_scene : o.m_scene;
    (parent ? parent->m_children : scene->m_roots).push_back(&o);
    if (scene != o.m_scene) {
        std::function<void(SceneObject&)> move = [&](SceneObject& x) {
            x.m_scene = scene;
            for (SceneObject* c : x.m_children)
                move(*c);
        };
        move(o);
    }
    // An object without a parent counts as having an active one. Hooks run only if its activity
    // really changes.
    RefreshActive(o, parent ? parent->m_activeInHierarchy : true);
}

// Leaves the object in no list at all, with m_scene unchanged. The caller must put it into a new
// list or free it.
void World::DetachFromParent(SceneObject& o) {
    auto& list = o.m_parent ? o.m_parent->m_children : o.m_scene->m_roots;
    list.erase(std::remove(list.begin(), list.end(), &o), list.end());
    o.m_parent = nullptr;
}

// ----------------------------------------------------------------------------------------------
// Destruction

void World::MarkPending(SceneObject& o) {
    // Marking the whole tree makes a later Destroy of a child or component inside it return at
    // once instead of queuing it again.
    o.m_destroyPending = true;
    for (auto& c : o.m_components)
        c->m_destroyPending = true;
    for (SceneObject* ch : o.m_children)
        MarkPending(*ch);
}

void World::Destroy(SceneObject& object) {
    if (object.m_destroyPending) return;
    MarkPending(object);
    m_destroyObjects.emplace_back(&object);
}

void World::Destroy(SceneObject& object, float delay) {
    if (delay <= 0.0f) return Destroy(object);
    // Due in game time: called at 10 with a delay of 2.5, it falls due at 12.5, and a pause holds
    // it back. The object is not marked until then, so it can still be destroyed earlier.
    m_timedDestroys.push_back({Ref<SceneObject>(&object), m_time.timeExact + delay});
}

void World::Destroy(Component& component) {
    if (component.m_destroyPending) return;
    component.m_destroyPending = true;
    m_destroyComponents.emplace_back(&component);
}

void World::DestroyImmediate(SceneObject& object) {
    DestroyTree(object);
}

void World::DestroyImmediate(Component& component) {
    // Components of a dying object are freed together with it.
    if (component.m_object->dying()) return;
    if (!Transition(component, Component::Stage::Destroyed)) return;
    SceneObject& o = component.object();
    // Must come before the erase below, which frees the component: its handle, service records and
    // world slot have to be cleared while it still exists.
    KillComponent(component);
    auto& list = o.m_components;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; }),
        list.end());
}

void World::FlushDestroyQueue() {
    // Hooks may queue more while a batch is handled, so each batch is swapped out and the loop
    // goes on until both queues are empty. A Ref whose target has gone in the meantime is skipped.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(m_destroyComponents);
        for (const Ref<Component>& r : comps) {
            if (Component* c = r.get()) DestroyImmediate(*c);
        }
        std::vector<Ref<SceneObject>> objs;
        objs.swap(m_destroyObjects);
        for (const Ref<SceneObject>& r : objs) {
            if (SceneObject* o = r.get()) DestroyTree(*o);
        }
    }
}

void World::DestroyTree(SceneObject& root) {
    // Stops a hook inside the tree from destroying it a second time.
    if (root.dying()) return;
    const Ref<SceneObject> alive(&root);
    MarkPending(root);
    WindDown(root);
    // A hook may have destroyed an ancestor and freed this tree along with it.
    if (!alive) return;
    // Done after the hooks, so that they still see the object in its place in the hierarchy.
    DetachFromParent(root);
    FreeObject(root);
}

void World::WindDown(SceneObject& root) {
    // OnDisable for everything that is enabled, then OnDestroy, parents before children. A
    // component whose OnDestroy already ran (its tree was wound down from a hook of a
    // descendant) is not told again.
    std::vector<Ref<Component>> comps;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        for (auto& c : o.m_components)
            comps.emplace_back(c.get());
        for (SceneObject* ch : o.m_children)
            collect(*ch);
    };
    collect(root);
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.m_stage = SceneObject::Stage::Dying;
        for (SceneObject* ch : o.m_children)
            mark(*ch);
    };
    // The tree is marked Dying before the first hook runs. From then on NewObject makes children
    // here dying too, and ReparentObject refuses to move anything in or out.
    mark(root);
    // Two passes, so everything in the tree is disabled before the first OnDestroy of this
    // wind-down.
    for (const Ref<Component>& r : comps) {
        if (Component* c = r.get()) Transition(*c, Component::Stage::Disabled);
    }
    for (const Ref<Component>& r : comps) {
        if (Component* c = r.get()) Transition(*c, Component::Stage::Destroyed);
    }
}

// Cuts c off from the scheduler, services, handles and frame walks but does not free it; the
// caller does that. Services are told before the handle is released.
void World::KillComponent(Component& c) {
    m_scheduler.Forget(c);
    ForServices([&](WorldService& s) { s.OnComponentDestroyed(c); });
    m_handles.Release(c.m_handle);
    if (c.m_worldIndex < m_components.size() && m_components[c.m_worldIndex] == &c) {
        // The slot is emptied rather than erased, because a frame walk may be in progress and the
        // other components rely on their stored indices.
        m_components[c.m_worldIndex] = nullptr;
        m_frameHooks[c.m_worldIndex] = 0;
        m_index.Remove(c);
        ++m_holes;
    }
}

// Frees children first, without running hooks; WindDown has done that. A child does not remove
// itself from m_children, which keeps this loop valid and makes the clear after it necessary.
void World::FreeObject(SceneObject& o) {
    for (SceneObject* ch : o.m_children) {
        ch->m_parent = nullptr;
        FreeObject(*ch);
    }
    o.m_children.clear();
    for (auto& c : o.m_components)
        KillComponent(*c);
    ForServices([&](WorldService& s) { s.OnObjectDestroyed(o); });
    m_handles.Release(o.m_handle);
    m_objects.Erase(o.m_storage); // frees o
}

// ----------------------------------------------------------------------------------------------
// Cloning

SceneObject& World::Instantiate(const SceneObject& source, SceneObject* parent) {
    return Clone(source, parent, nullptr, nullptr);
}

// The position and rotation are the clone's world placement, not relative to parent.
SceneObject& World::Instantiate(const SceneObject& source, const Vec3& position,
                                const Quat& rotation, SceneObject* parent) {
    return Clone(source, parent, &position, &rotation);
}

SceneObject& World::Instantiate(const TemplateRef& tmpl, SceneObject* parent) {
    if (!tmpl || !tmpl.asset->root())
        throw std::logic_error("Instantiate: the template is missing");
    SceneObject& clone = Clone(*tmpl.asset->root(), parent, nullptr, nullptr);
    // Replaces the path copied from the template's root with the path of the template itself.
    clone.SetTemplatePath(tmpl.asset->path());
    return clone;
}

SceneObject& World::Instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    if (!tmpl || !tmpl.asset->root())
        throw std::logic_error("Instantiate: the template is missing");
    SceneObject& clone = Clone(*tmpl.asset->root(), parent, &position, &rotation);
    clone.SetTemplatePath(tmpl.asset->path());
    return clone;
}

// The copy runs no hooks until Awaken is called on it.
SceneObject& World::CloneUnborn(const SceneObject& source, SceneObject* parent, Scene* scene) {
    return Clone(source, parent, nullptr, nullptr, scene, false);
}

// Works in passes: mirror the tree, join the parent, copy fields, report the change, settle
// activity, place the root and awaken. The order matters because each pass relies on the whole
// tree having been through the one before.
SceneObject& World::Clone(const SceneObject& source, SceneObject* parent, const Vec3* position,
                          const Quat* rotation, Scene* scene, bool awaken) {
    if (parent) scene = parent->m_scene;
    if (!scene) scene = m_active;
    // Maps each source object and component to its copy, so that references inside the tree can be
    // pointed at the clone. It must be complete before fields are copied, or a reference to
    // something mirrored later would not be found.
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<SceneObject&(const SceneObject&, SceneObject*)> mirror =
        [&](const SceneObject& s, SceneObject* p) -> SceneObject& {
        SceneObject& o = NewObject(s.m_name, p, scene, true);
        o.m_templatePath = s.m_templatePath;
        o.m_layer = s.m_layer;
        o.m_activeSelf = s.m_activeSelf;
        // Held at false while the copy is built, so nothing in it counts as active before settle
        // works out the real value.
        o.m_activeInHierarchy = false;
        o.m_transform.SetLocalPosition(s.m_transform.localPosition());
        o.m_transform.SetLocalRotation(s.m_transform.localRotation());
        o.m_transform.SetLocalScale(s.m_transform.localScale());
        ctx.clones[&s] = &o;
        for (const auto& c : s.m_components) {
            const TypeInfo* type = c->type();
            if (!type || !type->createComponent)
                throw std::logic_error("cannot clone '" + s.m_name +
                                       "': a component class is not creatable");
            auto copy = type->createComponent();
            copy->m_enabled = c->m_enabled;
            Component& added = o.Attach(std::move(copy), type);
            ctx.clones[c.get()] = &added;
            pairs.emplace_back(c.get(), &added);
        }
        for (const SceneObject* ch : s.m_children)
            mirror(*ch, &o);
        return o;
    };
    // The root joins parent only once the copy is complete: parent may lie inside source's tree
    // (a clone under its own original), and the copy must not walk into itself.
    SceneObject& root = mirror(source, nullptr);
    if (parent) {
        // mirror put the root among the scene's roots, so it has to leave that list first.
        DetachFromParent(root);
        root.m_parent = parent;
        parent->m_children.push_back(&root);
        root.m_transform.Changed(); // its world placement now follows parent
    }
    for (auto [src, dst] : pairs) {
        // The casts start from Component pointers because detail::Cast turns the untyped address
        // back into a Component before going down to the class.
        dst->type()->CopyFields(static_cast<void*>(dst), static_cast<const void*>(src), ctx);
        dst->CopyRunTimeState(*src);
    }
    // A loop of its own, so a component that looks at another one in the clone finds its fields
    // already copied.
    for (auto [src, dst] : pairs)
        dst->OnFieldsChanged();
    // Flags were copied raw; derive activity from the new parents.
    std::function<void(SceneObject&, bool)> settle = [&](SceneObject& o, bool parentActive) {
        // Set directly rather than through RefreshActive, which would run hooks; those are left to
        // Awaken.
        o.m_activeInHierarchy =
            o.m_activeSelf && parentActive && scene->kind() != Scene::Kind::Dormant;
        for (SceneObject* ch : o.m_children)
            settle(*ch, o.m_activeInHierarchy);
    };
    settle(root, parent ? parent->m_activeInHierarchy : true);
    // Set after joining the parent, as these are world values, and before Awaken, so the hooks see
    // the final placement.
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);
    // In edit mode the clone stays Unborn and its components get no hooks.
    if (awaken && !m_editMode) Awaken(root);
    return root;
}

// ----------------------------------------------------------------------------------------------
// Pause

void World::KeepRunningWhilePaused(SceneObject& root) {
    // Entries whose object has gone are dropped on each call, which keeps the list from growing
    // without end.
    std::erase_if(m_keepRunning, [](const Ref<SceneObject>& r) { return !r; });
    for (const Ref<SceneObject>& r : m_keepRunning) {
        if (r.get() == &root) return;
    }
    m_keepRunning.emplace_back(&root);
}

// While paused, a component runs only if its object or one of its ancestors is on the list, so
// registering a root covers all that is under it, including children added later.
bool World::RunsNow(const Component& c) const {
    if (!m_paused) return true;
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        for (const Ref<SceneObject>& r : m_keepRunning) {
            if (r.get() == o) return true;
        }
    }
    return false;
}

// ----------------------------------------------------------------------------------------------
// Services

void World::AddService(std::type_index type, std::unique_ptr<WorldService> service) {
    // Taken before the pointer is moved into the list, as both the map and the search need it.
    WorldService* raw = service.get();
    m_serviceByType[type] = raw;
    // Keeps m_services sorted by order, which is the sequence ForServices calls them in. A service
    // goes after those of equal order: adding a 10 to 0, 10, 20 puts it between the old 10 and 20.
    auto pos = std::upper_bound(m_services.begin(), m_services.end(), raw->order(),
                                [](int order, const auto& s) { return order < s->order(); });
    m_services.insert(pos, std::move(service));
}

} // namespace pa
