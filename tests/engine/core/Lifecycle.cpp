// Hook order, enabled / active rules, and destruction timing.
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pa {
namespace {

// Where Recorder writes. Components are made by AddComponent without arguments, so the fixture
// hands them its trace through this pointer, which is null outside a running test.
std::vector<std::string>* g_trace = nullptr;

// Appends one entry per hook call, so a whole run can be compared as a list of strings in order.
class Recorder : public Component {
public:
    // Distinguishes several recorders in one trace. Awake and OnEnable can already run inside
    // AddComponent, so a tag set on the returned component comes too late for them.
    std::string tag = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) {
        // The world is destroyed after TearDown has cleared the pointer, so hooks that run then
        // must find null and write nothing.
        if (g_trace) g_trace->push_back(tag + "." + hook);
    }
};

// Sets its tag in the constructor, before any hook can run, so even its Awake is recorded as
// "late.Awake".
class LateRecorder : public Recorder {
public:
    LateRecorder() { tag = "late"; }
};

class Spawner : public Component {
public:
    bool spawned = false;
    void Update() override {
        // Without this guard each frame would add another object and the trace would keep growing.
        if (spawned) return;
        spawned = true;
        world().CreateObject("late").AddComponent<LateRecorder>();
    }
};

// Fails in each Update by using an empty Ref. The count goes up before the failure, so it shows
// that the hook was entered even though it never finished.
class Thrower : public Component {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        Ref<SceneObject> none;
        none->SetName("boom");
    }
};

// Runs an action from its OnDestroy.
class OnDestroyAction : public Component {
public:
    // Set after AddComponent and handed the component itself, through which it reaches the dying
    // object. Left empty, OnDestroy does nothing.
    std::function<void(OnDestroyAction&)> action;
    void OnDestroy() override {
        // A copy: the action may free this component.
        if (auto run = action) run(*this);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    // Declared before the world, so it is destroyed after it and outlives the components that
    // write to it.
    std::vector<std::string> trace;
    test::TestWorld w;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    auto& r = w->CreateObject("a").AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame and does not come again in the second.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    w.Frame();
    w.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                               "r.LateUpdate", "r.Update", "r.LateUpdate"}));
    trace.clear();
    w->Destroy(r.object());
    EXPECT_TRUE(trace.empty()) << "destruction waits for the end of the frame";
    // The object still gets its Update and LateUpdate in the frame that ends with its destruction.
    w.Frame();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

// Overrides each of the three frame hooks and counts their calls, so a skipped hook shows up as a
// number that lags behind.
class StepCounter : public Component {
public:
    int fixed = 0, updates = 0, lates = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
// Declares no hook of its own; those of StepCounter must be found through the base class.
class InheritedCounter : public StepCounter {};
// Update is private here but still overrides the virtual one, so a call through Component reaches
// it.
class PrivateUpdater : public Component {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};
class Hookless : public Component {};

// The frame walks pass over classes whose hook is Component's empty one; a hook declared by the
// class, by a base between it and Component, or privately still runs, also on clones and after
// destruction has closed the gaps in the world's list.
TEST_F(LifecycleTest, EveryDeclaredFrameHookRunsWhateverDeclaresIt) {
    // The mask is kept per type: no bits for a class without hooks, the full set for inherited
    // ones, and a single bit for the private Update.
    EXPECT_EQ(TypeRegistry::Global().Of<Hookless>().frameHooks, 0);
    EXPECT_EQ(TypeRegistry::Global().Of<InheritedCounter>().frameHooks, kAllFrameHooks);
    EXPECT_EQ(TypeRegistry::Global().Of<PrivateUpdater>().frameHooks, kUpdateHook);
    // These are created ahead of the counting components, so destroying them later opens gaps in
    // front of the ones that must go on running.
    std::vector<SceneObject*> gone;
    for (int i = 0; i < 3; ++i)
        gone.push_back(&w->CreateObject("hookless").AddComponent<Hookless>().object());
    auto& counter = w->CreateObject("counter").AddComponent<StepCounter>();
    auto& inherited = w->CreateObject("inherited").AddComponent<InheritedCounter>();
    auto& hidden = w->CreateObject("hidden").AddComponent<PrivateUpdater>();
    // Cloned before the first frame, so the copy starts at zero like the original and must reach
    // the same counts.
    auto* copy = w->Instantiate(inherited.object()).GetComponent<InheritedCounter>();
    w.Frame();
    for (SceneObject* o : gone)
        w->DestroyImmediate(*o);
    w.RunFor(1.0f);
    // The other components are compared with this count instead of a fixed number, so the check
    // does not depend on exactly how many frames a second takes.
    const int frames = counter.updates;
    EXPECT_GE(frames, 60);
    EXPECT_EQ(counter.lates, frames);
    EXPECT_GE(counter.fixed, 50); // 1 s of 0.02 s steps
    for (const StepCounter* c :
         {static_cast<const StepCounter*>(&inherited), static_cast<const StepCounter*>(copy)}) {
        EXPECT_EQ(c->updates, frames);
        EXPECT_EQ(c->lates, frames);
        EXPECT_EQ(c->fixed, counter.fixed);
    }
    EXPECT_EQ(hidden.updates, frames);
}

TEST_F(LifecycleTest, EnabledAndActiveInHierarchyGateTheHooks) {
    auto& parent = w->CreateObject("parent");
    auto& child = w->CreateObject("child", &parent);
    auto& r = child.AddComponent<Recorder>();
    w.Frame();
    // Drops the Awake to LateUpdate entries of the first frame, so a second Awake or Start would
    // stand out below.
    trace.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    w.Frame();
    r.SetEnabled(false); // inactive: no hook
    // The component is switched off at this point, so activating the parent alone must not run
    // OnEnable. That comes with the next call, when both conditions hold.
    parent.SetActive(true);
    r.SetEnabled(true);
    w.Frame();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensWhenFirstActivated) {
    auto& o = w->CreateObject("o");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    // Even a whole frame must not wake a component whose object has never been active.
    w.Frame();
    EXPECT_TRUE(trace.empty());
    // Activation makes up for the delayed Awake and then runs OnEnable; Start still waits for the
    // frame.
    o.SetActive(true);
    w.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                               "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    w->CreateObject("spawner").AddComponent<Spawner>();
    w.Frame();
    // The new component wakes inside the spawner's Update but takes no further part in that frame,
    // so not even its LateUpdate runs.
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    w.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                               "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, TheStageFollowsEveryChangeAndStartRunsOnce) {
    using Stage = Component::Stage;
    auto& o = w->CreateObject("o");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    struct Case {
        const char* what;
        std::function<void()> act;
        // The stage alone tells whether Start has run. A component switched off before its Start
        // goes back to Awake, one switched off afterwards goes to Disabled. In the same way
        // Enabled becomes Started only in a frame.
        Stage stage;
        std::vector<std::string> hooks;
    };
    // The cases form one sequence on a single component, so each depends on the stage the one
    // before left. Reordering them or dropping one changes what the later ones expect.
    const Case cases[] = {
        {"made on an inactive object", [] {}, Stage::Created, {}},
        {"switched off, then the object is activated",
         [&] {
             // Switched off before its object was ever active, the component has no OnDisable to
             // run. The activation then gives it Awake without OnEnable.
             r.SetEnabled(false);
             o.SetActive(true);
         },
         Stage::Awake,
         {"r.Awake"}},
        {"switched on", [&] { r.SetEnabled(true); }, Stage::Enabled, {"r.OnEnable"}},
        {"switched off before its Start",
         [&] { r.SetEnabled(false); },
         Stage::Awake,
         {"r.OnDisable"}},
        {"a frame while off", [&] { w.Frame(); }, Stage::Awake, {}},
        {"on again, then a frame",
         [&] {
             // Start did not run in the frame spent switched off, so it is still due and comes
             // between OnEnable and the first Update.
             r.SetEnabled(true);
             w.Frame();
         },
         Stage::Started,
         {"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}},
        {"its object deactivated", [&] { o.SetActive(false); }, Stage::Disabled, {"r.OnDisable"}},
        {"reactivated, then a frame: no second Start",
         [&] {
             o.SetActive(true);
             w.Frame();
         },
         Stage::Started,
         {"r.OnEnable", "r.Update", "r.LateUpdate"}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the expected hooks are only those that this one action causes.
        trace.clear();
        c.act();
        EXPECT_EQ(r.stage(), c.stage) << c.what;
        EXPECT_EQ(trace, c.hooks) << c.what;
    }
}

TEST_F(LifecycleTest, AnObjectIsUnbornUntilAwakenedAndDyingWhileItGoes) {
    using Stage = SceneObject::Stage;
    // Unlike CreateObject, this leaves the object asleep: components can be added without a hook
    // running until Awaken is called.
    auto& root = w->CreateUnborn("root", nullptr);
    auto& r = root.AddComponent<Recorder>();
    EXPECT_EQ(root.stage(), Stage::Unborn);
    EXPECT_EQ(r.stage(), Component::Stage::Created);
    EXPECT_TRUE(trace.empty());
    w->Awaken(root);
    EXPECT_EQ(root.stage(), Stage::Live);
    // Awakening goes as far as OnEnable; no frame has run, so the stage is Enabled and not
    // Started.
    EXPECT_EQ(r.stage(), Component::Stage::Enabled);

    // Both start with values other than the expected ones, so the checks fail if the action never
    // runs.
    Stage during = Stage::Live;
    Component::Stage added = Component::Stage::Destroyed;
    root.AddComponent<OnDestroyAction>().action = [&](OnDestroyAction& self) {
        during = self.object().stage();
        // A component added to a dying object never wakes.
        added = self.object().AddComponent<Recorder>().stage();
    };
    trace.clear();
    w->DestroyImmediate(root);
    EXPECT_EQ(during, Stage::Dying);
    EXPECT_EQ(added, Component::Stage::Created);
    // The Recorder added during destruction has the same tag, so any hook it ran would show up as
    // an extra entry.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

// Removes itself, at once, from its own OnEnable.
class SelfRemover : public Component {
public:
    // The component is destroyed while its own hook is still running, so no member may be used
    // after this call.
    void OnEnable() override { world().DestroyImmediate(*this); }
};

TEST_F(LifecycleTest, AComponentMayRemoveItselfFromItsOwnOnEnable) {
    auto& o = w->CreateObject("o");
    // On an active object OnEnable would run inside AddComponent and the component would be gone
    // before a Ref could be taken. Being inactive puts that off until SetActive.
    o.SetActive(false);
    Ref<SelfRemover> gone(o.AddComponent<SelfRemover>());
    o.SetActive(true);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(o.components().empty());
    w.Frames(2); // nothing of it is left to start
}

TEST_F(LifecycleTest, RefsReadNoneAfterDeferredOrImmediateDestruction) {
    auto& a = w->CreateObject("a");
    auto& b = w->CreateObject("b");
    auto& child = w->CreateObject("child", &a);
    auto& comp = b.AddComponent<Recorder>();
    Ref<SceneObject> ra = a.ref(), rb = b.ref(), rchild = child.ref();
    Ref<Recorder> rc(comp);

    w->Destroy(a);
    EXPECT_TRUE(ra) << "still there until the end of the frame";
    EXPECT_TRUE(ra->destroyPending());
    // The end of this frame carries out the destruction, for the object and its child alike.
    w.Frame();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rchild) << "children go with their parent";
    // Using a dead reference throws instead of reaching into freed memory.
    EXPECT_THROW(ra->name(), DeadRefError);

    // Destroying a component leaves its object alone, so only rc goes dead while rb still holds.
    w->DestroyImmediate(comp);
    EXPECT_FALSE(rc);
    EXPECT_TRUE(rb);
    EXPECT_EQ(b.GetComponent<Recorder>(), nullptr);

    // A recycled slot must not revive an old reference.
    auto& c = w->CreateObject("c");
    EXPECT_FALSE(ra);
    EXPECT_NE(ra.get(), &c);
}

TEST_F(LifecycleTest, AFaultyHookIsLoggedAndTheFrameGoesOn) {
    auto& t = w->CreateObject("t").AddComponent<Thrower>();
    // Created after the thrower, so its Update would be lost if the failure ended the walk over
    // the components.
    auto& r = w->CreateObject("r").AddComponent<Recorder>();
    w.Frames(2);
    // Two frames, two calls: a hook that failed once is still called in the next frame.
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "r.Update"), 2);
    EXPECT_TRUE(w->log().Contains("touched a reference to a destroyed SceneObject")) << w.LogText();
    (void)r;
}

TEST_F(LifecycleTest, TimedDestroyWaitsItsDelay) {
    auto& o = w->CreateObject("o");
    Ref<SceneObject> r = o.ref();
    w->Destroy(o, 0.5f);
    // The checks at 0.45 s and 0.55 s leave 0.05 s on either side of the delay, so they do not
    // hang on the exact frame in which it runs out.
    w.RunFor(0.45f);
    EXPECT_TRUE(r);
    w.RunFor(0.1f);
    EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, HooksOfADyingTreeMayDestroyCreateAndMoveObjects) {
    // The child's OnDestroy destroys its parent at once: every OnDestroy still runs once.
    {
        auto& parent = w->CreateObject("parent");
        parent.AddComponent<Recorder>().tag = "parent";
        auto& child = w->CreateObject("child", &parent);
        child.AddComponent<Recorder>().tag = "child";
        // The parent's destruction comes back down to the child that is already being destroyed.
        // The child must be passed over there, or its OnDisable and OnDestroy would run twice.
        child.AddComponent<OnDestroyAction>().action = [&](OnDestroyAction& self) {
            w->DestroyImmediate(*self.object().parent());
        };
        Ref<SceneObject> rp = parent.ref();
        // Removes the Awake and OnEnable entries, which were written before the tags were set and
        // so start with "r".
        trace.clear();
        w->DestroyImmediate(child);
        EXPECT_FALSE(rp);
        EXPECT_EQ(trace, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy",
                                                   "parent.OnDisable", "parent.OnDestroy"}));
    }
    // An object made under the dying one goes with it without ever starting.
    {
        auto& dying = w->CreateObject("dying");
        Ref<SceneObject> made;
        dying.AddComponent<OnDestroyAction>().action = [&](OnDestroyAction& self) {
            SceneObject& late = w->CreateObject("late", &self.object());
            // Added under a dying parent, the recorder is never awakened, and so it gets no
            // OnDisable or OnDestroy either.
            late.AddComponent<Recorder>().tag = "late";
            made = late.ref();
        };
        trace.clear();
        w->DestroyImmediate(dying);
        EXPECT_TRUE(made == nullptr);
        EXPECT_TRUE(trace.empty()) << "no hook may run for a component that is freed at once";
    }
    // An object cannot be moved under the dying one: it stays where it was, alive and enabled
    // (else it would be freed with the tree while still enabled).
    {
        auto& dying = w->CreateObject("dying");
        // Makes a half-done move visible: keeping the world size under a parent of scale 2 would
        // turn the mover's local scale into 0.5, but it must still be 1.
        dying.transform().SetLocalScale(Vec3(2.0f));
        auto& mover = w->CreateObject("mover");
        mover.AddComponent<Recorder>().tag = "mover";
        Ref<SceneObject> moved = mover.ref();
        dying.AddComponent<OnDestroyAction>().action = [&](OnDestroyAction& self) {
            mover.transform().SetParent(&self.object());
        };
        trace.clear();
        w->DestroyImmediate(dying);
        ASSERT_TRUE(moved);
        EXPECT_EQ(mover.parent(), nullptr);
        EXPECT_EQ(mover.transform().localScale(), Vec3(1.0f));
        EXPECT_TRUE(trace.empty());
        w.Frame();
        // Start shows up here because this is the mover's first frame. It also proves that the
        // refused move left the component enabled and in the frame walks.
        EXPECT_EQ(trace,
                  (std::vector<std::string>{"mover.Start", "mover.Update", "mover.LateUpdate"}));
        // Removes the survivor, so the next block and the closing frames run without it.
        w->DestroyImmediate(mover);
    }
    // A child moved out of the dying tree stays in it and goes too (else it would linger,
    // half destroyed, and no unload could ever remove it).
    {
        auto& dying = w->CreateObject("dying");
        auto& child = w->CreateObject("child", &dying);
        Ref<SceneObject> kept = child.ref();
        // Runs while the parent is dying and asks to make the child a root; the request must be
        // refused.
        dying.AddComponent<OnDestroyAction>().action = [&](OnDestroyAction&) {
            child.transform().SetParent(nullptr);
        };
        w->DestroyImmediate(dying);
        EXPECT_FALSE(kept);
    }
    // Walks the world's lists again after all the destruction above, where an entry left behind by
    // a freed object would be touched.
    w.Frames(2);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesUnloadingTheScene) {
    Scene& first = w->ActiveScene();
    auto& keep = w->CreateObject("keep");
    auto& drop = w->CreateObject("drop");
    drop.AddComponent<Recorder>();
    w->DontDestroyOnLoad(keep);
    // Taken before the unload, because the plain reference to drop dangles afterwards and only the
    // Ref can still be asked.
    Ref<SceneObject> rk = keep.ref(), rd = drop.ref();
    // Gives the world another ordinary scene before the first one is unloaded.
    w->CreateScene("second");
    // Takes effect at once: drop is gone and its last hooks have run without a frame in between.
    // No frame ran before either, so the trace has no Start.
    w->UnloadScene(first);
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rd);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
    // keep was moved out of its first scene, which is why the unload did not reach it.
    EXPECT_EQ(&keep.scene(), &w->PersistentScene());
}

} // namespace
} // namespace pa
