// Cost of one tween phase with 10,000 running tweens (goal: under 1 ms on one core).
#include "engine/tween/Tween.h"

#include "engine/core/World.h"
#include "engine/tween/Tweener.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
// At kFrame a step this is about 60 million phases.
constexpr float kLong = 1.0e6f; // long enough to keep running for the whole benchmark

// Expects a world holding exactly kTweens running tweens, and times nothing but the phase itself;
// creating the objects and tweens stays outside the loop.
void RunPhases(benchmark::State& state, pa::World& world) {
    pa::Tweener& tweener = world.Service<pa::Tweener>();
    tweener.OnTweenPhase(kFrame); // every tween reads its start values once
    for (auto _ : state)
        tweener.OnTweenPhase(kFrame);
    // A tween that ended would make the later phases cheaper, so such a run is reported as an
    // error instead of a time.
    if (tweener.activeCount() != static_cast<std::size_t>(kTweens))
        state.SkipWithError("tweens ended during the run");
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void WorldPositionMoves(benchmark::State& state) {
    pa::World world;
    for (int i = 0; i < kTweens; ++i) {
        pa::SceneObject& o = world.CreateObject("o");
        pa::Tween::Move(o.transform(), {static_cast<float>(i), 1.0f, 2.0f}, kLong);
    }
    RunPhases(state, world);
}
BENCHMARK(WorldPositionMoves)->Unit(benchmark::kMicrosecond);

void MixedTransformTweens(benchmark::State& state) {
    pa::World world;
    for (int i = 0; i < kTweens; ++i) {
        pa::Transform& t = world.CreateObject("o").transform();
        // Gives 2,000 tweens of each of the five kinds, interleaved, each on its own object.
        switch (i % 5) {
        case 0:
            pa::Tween::LocalMove(t, {1, 2, 3}, kLong).SetEase(pa::Ease::OutBack);
            break;
        case 1:
            // A 0.1 s loop is about six phases long, so this case also times the step from one
            // loop to the next.
            pa::Tween::Rotate(t, pa::Vec3{-15, 0, 0}, 0.1f, pa::RotateMode::Full)
                .SetLoops(-1, pa::LoopType::Incremental);
            break;
        case 2:
            pa::Tween::Scale(t, 1.1f, 0.5f).SetLoops(-1, pa::LoopType::Yoyo);
            break;
        case 3:
            pa::Tween::PunchPosition(t, {0, 0.25f, 0}, 0.2f, 1, 1.0f).SetLoops(-1);
            break;
        default:
            pa::Tween::LocalMoveY(t, 5.0f, kLong).SetEase(pa::Ease::InOutElastic);
            break;
        }
    }
    RunPhases(state, world);
}
BENCHMARK(MixedTransformTweens)->Unit(benchmark::kMicrosecond);

void GetterSetterFloats(benchmark::State& state) {
    pa::World world;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        // The pointer stays valid because the vector has its full size from the start and does not
        // grow.
        float* v = &values[static_cast<std::size_t>(i)];
        pa::Tween::To(
            world, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kLong);
    }
    RunPhases(state, world);
    // Keeps the compiler from treating the setters' writes as unused.
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(GetterSetterFloats)->Unit(benchmark::kMicrosecond);

} // namespace
