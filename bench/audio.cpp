#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int kBufferFrames = 480; // 10 ms at 48 kHz

// The shipped clips as the games load them: the shared effects and the hub's and games' music.
const char* const kClipFiles[] = {"data/sounds/Click.json", "data/sounds/Coin.json",
                                  "data/sounds/Hit.json",   "data/sounds/Pop.json",
                                  "data/sounds/Shoot.json", "data/sounds/Step.json",
                                  "data/sounds/Tick.json",  "data/sounds/Whoosh.json",
                                  "data/sounds/Wrong.json", "data/shell/music/Game.json"};

pa::SoundClip& LoadClip(pa::World& world, const std::string& file) {
    pa::app::RegisterAllTypes();
    auto& asset = world.Service<pa::AssetDatabase>().LoadAsset(
        file, pa::TypeRegistry::Global().Of<pa::SoundClip>());
    return static_cast<pa::SoundClip&>(asset);
}

// Mixes 32 looping voices of the shipped clips into one 10 ms stereo buffer. Argument 0 plays
// all at their recorded speed; 1 gives each its own pitch, which takes the interpolating path.
void BM_Mix32Voices(benchmark::State& state) {
    const bool pitched = state.range(0) != 0;
    pa::World world;
    world.log().ToNothing();
    std::vector<pa::SoundClip*> clips;
    for (const char* file : kClipFiles)
        clips.push_back(&LoadClip(world, file));
    pa::Mixer& mixer = world.Service<pa::Mixer>();
    int owners[32];
    for (int i = 0; i < 32; ++i) {
        const float pitch = pitched ? 0.75f + 0.02f * static_cast<float>(i) : 1.0f;
        mixer.Play(*clips[static_cast<std::size_t>(i) % clips.size()],
                   {.volume = 0.1f, .pitch = pitch, .loop = true, .owner = &owners[i]});
    }
    std::vector<float> buffer(2 * kBufferFrames);
    for (auto _ : state) {
        mixer.Render(buffer.data(), kBufferFrames);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBufferFrames);
    state.counters["voices"] = mixer.PlayingCount();
}
BENCHMARK(BM_Mix32Voices)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Load-time cost of synthesising a clip from its file's recipe: a short effect, a longer one and
// a music loop.
void BM_SynthesiseClip(benchmark::State& state) {
    const char* files[] = {"data/sounds/Click.json", "data/sounds/Coin.json",
                           "data/shell/music/Game.json"};
    const std::string file = files[state.range(0)];
    pa::World world;
    world.log().ToNothing();
    pa::SoundClip& clip = LoadClip(world, file);
    for (auto _ : state) {
        clip.OnLoaded(); // builds the samples again from the clip's fields
        benchmark::DoNotOptimize(clip.samples().data());
    }
    state.SetLabel(file);
}
BENCHMARK(BM_SynthesiseClip)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
