// The sound of a played wall: the bot builds headless with the game's music on, and every sample
// the mixer would hand the audio device is rendered and measured.
#include "app/GameModules.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "tests/games/brick/BrickPlay.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace Brick::test {
namespace {

constexpr int kFramesPerStep = pa::Mixer::kSampleRate / 60;
// -1 dBFS: the mix keeps its peaks below it.
const float kMinus1dB = std::pow(10.0f, -1.0f / 20.0f);

struct Loudness {
    float peak = 0.0f;
    int nearFullScale = 0; // samples at or above 0.99
};

// Plays build with its bot for seconds of game time under the games' music, rendering the mix.
Loudness PlayAndListen(const std::string& build, float seconds) {
    BrickPlay play(build);
    pa::World& w = play.world();
    auto& clip = w.Service<pa::AssetDatabase>().LoadAsset(
        "data/shell/music/Game.json", pa::TypeRegistry::Global().Of<pa::SoundClip>());
    auto& music = w.CreateObject("Music").AddComponent<pa::AudioSource>();
    music.clip = pa::AssetRef<pa::SoundClip>(dynamic_cast<pa::SoundClip*>(&clip));
    music.music = true;
    music.loop = true;
    music.Play();
    auto bot = pa::app::MakeBot(build);
    EXPECT_NE(bot, nullptr);
    Loudness out;
    std::vector<float> samples(2 * kFramesPerStep);
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        bot->BeforeFrame(w);
        play.Frame();
        w.Service<pa::Mixer>().Render(samples.data(), kFramesPerStep);
        for (float s : samples) {
            out.peak = std::max(out.peak, std::abs(s));
            out.nearFullScale += std::abs(s) >= 0.99f;
        }
    }
    return out;
}

TEST(BrickMix, EffectsAndMusicKeepTheirHeadroom) {
    for (const char* build : {"brick-classic", "brick-pixel"}) {
        const Loudness l = PlayAndListen(build, 20.0f);
        EXPECT_EQ(l.nearFullScale, 0) << build;
        EXPECT_LT(l.peak, kMinus1dB) << build;
        EXPECT_GT(l.peak, 0.2f) << build << ": the run made no sound";
    }
}

} // namespace
} // namespace Brick::test
