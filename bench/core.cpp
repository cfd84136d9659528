// Per-frame cost of the object model at scale.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// Update does next to nothing, so a frame over many of these mostly costs the engine's own
// dispatch.
struct Counter : pa::Component {
    int n = 0;
    void Update() override { ++n; }
    static void Describe(pa::TypeBuilder<Counter>& t) { t.Field("n", &Counter::n); }
};

struct Waiter : pa::Component {
    pa::Routine Wait() {
        // The loop keeps the routine from ever finishing; one wait spans about 60,000 steps of
        // 1/60 s, so nearly every timed frame finds it still waiting.
        for (;;)
            co_await pa::Seconds(1000.0f);
    }
};

void FrameWithTenThousandUpdates(benchmark::State& state) {
    pa::World w;
    w.log().ToNothing();
    for (int i = 0; i < 10000; ++i)
        w.CreateObject("o").AddComponent<Counter>();
    // One step before timing keeps first-frame work, such as Start, out of the measurement.
    w.Step(1.0f / 60.0f);
    for (auto _ : state)
        w.Step(1.0f / 60.0f);
}
BENCHMARK(FrameWithTenThousandUpdates)->Unit(benchmark::kMicrosecond);

void InstantiateTwentyObjectTemplate(benchmark::State& state) {
    for (auto _ : state) {
        // Each iteration gets a fresh world, built off the clock, because the copies pile up in
        // it.
        state.PauseTiming();
        auto w = std::make_unique<pa::World>();
        pa::SceneObject& root = w->CreateObject("root");
        pa::SceneObject* parent = &root;
        for (int i = 0; i < 19; ++i) {
            // Every fourth object hangs from the root and the others from the one before: four
            // chains of four and one of three, 20 objects with the root.
            pa::SceneObject& c = w->CreateObject("c", i % 4 == 0 ? &root : parent);
            c.AddComponent<Counter>();
            parent = &c;
        }
        state.ResumeTiming();
        // The reported time covers all 1,000 copies, not one.
        for (int i = 0; i < 1000; ++i)
            w->Instantiate(root, pa::Vec3(0.0f), pa::Quat(1, 0, 0, 0));
        state.PauseTiming();
        // Destroying the world and its copies also stays off the clock.
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateTwentyObjectTemplate)->Unit(benchmark::kMillisecond);

void FrameWithTenThousandWaitingRoutines(benchmark::State& state) {
    pa::World w;
    auto& o = w.CreateObject("o");
    auto& c = o.AddComponent<Waiter>();
    // Each call to Wait makes a separate coroutine, all on one component, so the frame's cost
    // comes from routines rather than objects.
    for (int i = 0; i < 10000; ++i)
        c.StartRoutine(c.Wait());
    for (auto _ : state)
        w.Step(1.0f / 60.0f);
}
BENCHMARK(FrameWithTenThousandWaitingRoutines)->Unit(benchmark::kMicrosecond);

void LoadTwoThousandObjectScene(benchmark::State& state) {
    // The scene file written below names its component by this string, so the type must be
    // registered before loading.
    pa::TypeRegistry::Global().AddComponent<Counter>("Bench.Counter");
    const auto dir = std::filesystem::temp_directory_path() / "pa-bench-assets";
    std::filesystem::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    // 200 parents with nine children each make 2,000 objects, 1,800 of them with a counter.
    for (int i = 0; i < 200; ++i) {
        nlohmann::json kids = nlohmann::json::array();
        for (int k = 0; k < 9; ++k)
            kids.push_back({{"name", "k"},
                            {"position", {k, 0, 0}},
                            {"components", {{{"type", "Bench.Counter"}, {"fields", {{"n", k}}}}}}});
        objects.push_back({{"name", "o" + std::to_string(i)}, {"children", kids}});
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first load.
    std::ofstream(dir / "scenes/Big.json") << nlohmann::json{{"objects", objects}}.dump();
    for (auto _ : state) {
        // Nothing is paused here: building and destroying the world count in the time along with
        // reading the file.
        pa::World w;
        w.Service<pa::AssetDatabase>().SetRoot(dir);
        w.Service<pa::AssetDatabase>().LoadSceneFile("scenes/Big.json", w.ActiveScene());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(LoadTwoThousandObjectScene)->Unit(benchmark::kMillisecond);

// Ten classes of components; Mixed<0> is the one looked for.
template <int N> struct Mixed : pa::Component {};
template <int N> void AddMixed(pa::SceneObject& o) {
    o.AddComponent<Mixed<N>>();
}
// Turns a run-time index into a template argument: entry k adds Mixed<k + 1>, never the class
// looked for.
constexpr void (*kAddOther[])(pa::SceneObject&) = {AddMixed<1>, AddMixed<2>, AddMixed<3>,
                                                   AddMixed<4>, AddMixed<5>, AddMixed<6>,
                                                   AddMixed<7>, AddMixed<8>, AddMixed<9>};

void FindAllOneClassAmongTenThousand(benchmark::State& state) {
    pa::World w;
    for (int i = 0; i < 10000; ++i) {
        pa::SceneObject& o = w.CreateObject("o");
        if (i % 100 == 0)
            o.AddComponent<Mixed<0>>();
        else
            kAddOther[i % 9](o);
    }
    // Every hundredth of 10,000 objects carries Mixed<0>, hence 100; any other count reports an
    // error instead of a time.
    if (w.FindAll<Mixed<0>>().size() != 100) state.SkipWithError("expected 100 matches");
    for (auto _ : state)
        benchmark::DoNotOptimize(w.FindAll<Mixed<0>>());
}
BENCHMARK(FindAllOneClassAmongTenThousand)->Unit(benchmark::kMicrosecond);

} // namespace
