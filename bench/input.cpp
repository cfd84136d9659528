// Cost of one frame's input as the events of that frame grow.
#include "engine/input/Input.h"

#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

// N fingers go down in one frame (a broken driver or a flood of synthetic events); the touches
// a frame keeps are capped, so the cost grows with N and no faster.
void FingersDownInOneFrame(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    pa::World w;
    w.log().ToNothing();
    auto& input = w.Service<pa::Input>();
    for (auto _ : state) {
        for (int id = 1; id <= fingers; ++id) {
            pa::InputEvent e;
            e.kind = pa::InputEvent::Kind::TouchDown;
            e.touchId = id;
            e.x = static_cast<float>(id % 540);
            e.y = 100.0f;
            input.Feed(e);
        }
        w.Step(1.0f / 60.0f);
        for (int id = 1; id <= fingers; ++id) {
            pa::InputEvent e;
            e.kind = pa::InputEvent::Kind::TouchUp;
            e.touchId = id;
            input.Feed(e);
        }
        w.Step(1.0f / 60.0f);
        w.Step(1.0f / 60.0f);
    }
    state.SetComplexityN(fingers);
}
BENCHMARK(FingersDownInOneFrame)->Arg(10000)->Arg(30000)->Arg(100000)->Complexity();

} // namespace
