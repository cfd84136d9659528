#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundPresets.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kBufferFrames = 480; // 10 ms at 48 kHz

// Mixes 32 looping voices of assorted presets into one 10 ms stereo buffer. Argument 0 plays all
// at their recorded speed; 1 gives each its own pitch, which takes the interpolating path.
void BM_Mix32Voices(benchmark::State& state) {
    const bool pitched = state.range(0) != 0;
    std::vector<std::unique_ptr<pa::SoundClip>> clips;
    for (const std::string& name : pa::SoundPresets::Names())
        clips.push_back(pa::SoundClip::FromPreset(name));
    pa::World world;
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

// Load-time cost of synthesising a clip: a short effect, a long jingle and a music loop.
void BM_SynthesiseClip(benchmark::State& state) {
    const char* names[] = {"click", "win", "music:game"};
    const std::string name = names[state.range(0)];
    for (auto _ : state) {
        auto clip = name.starts_with("music:") ? pa::SoundClip::FromMusic(name.substr(6))
                                               : pa::SoundClip::FromPreset(name);
        benchmark::DoNotOptimize(clip->samples().data());
    }
    state.SetLabel(name);
}
BENCHMARK(BM_SynthesiseClip)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
