#include "engine/platform/sdl/SdlAudioDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "tests/support/ShippedSound.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

namespace pa {
namespace {

// A world of its own, with its mixer.
struct Rig {
    test::TestWorld world;
    Mixer& mixer = world->Service<Mixer>();
};

// Sets an environment variable for the length of a scope, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

bool WaitFor(auto&& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(AudioDeviceTest, TheDummyDriverPullsTheMixerUntilClosed) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    const auto clip = test::LoadShippedClip("data/sounds/Tick.json");
    const Mixer::VoiceId voice = mixer.Play(*clip);
    SdlAudioDevice device(mixer);
    ASSERT_TRUE(device.Open()) << device.error();
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.driverName(), "dummy");
    EXPECT_TRUE(device.error().empty());
    EXPECT_TRUE(device.Open()); // already open
    EXPECT_EQ(mixerRig.world->log().Count("audio: playing through dummy at 48000 Hz"), 1);
    ASSERT_TRUE(WaitFor([&] { return !mixer.IsPlaying(voice); }));
    ASSERT_TRUE(
        WaitFor([&] { return mixer.RenderedFrames() > 4 * SdlAudioDevice::kBufferFrames; }));
    EXPECT_EQ(mixer.RenderedFrames() % SdlAudioDevice::kBufferFrames, 0u);
    device.Close();
    EXPECT_FALSE(device.isOpen());
    const std::uint64_t frames = mixer.RenderedFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mixer.RenderedFrames(), frames); // closed means the callback has stopped
    device.Close();
    // And it opens again after a close.
    ASSERT_TRUE(device.Open()) << device.error();
    ASSERT_TRUE(WaitFor([&] { return mixer.RenderedFrames() > frames; }));
}

// The program keeps one open device and hands it from world to world: once Play returns, the
// mixer played before is never called again, and nullptr plays silence.
TEST(AudioDeviceTest, PlayHandsTheOpenDeviceFromMixerToMixer) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Rig first;
    auto second = std::make_unique<Rig>();
    SdlAudioDevice device(first.mixer);
    ASSERT_TRUE(device.Open()) << device.error();
    ASSERT_TRUE(WaitFor([&] { return first.mixer.RenderedFrames() > 0; }));

    device.Play(&second->mixer);
    const std::uint64_t firstFrames = first.mixer.RenderedFrames();
    ASSERT_TRUE(WaitFor(
        [&] { return second->mixer.RenderedFrames() > 2 * SdlAudioDevice::kBufferFrames; }));
    EXPECT_EQ(first.mixer.RenderedFrames(), firstFrames);

    device.Play(nullptr);
    const std::uint64_t secondFrames = second->mixer.RenderedFrames();
    second.reset(); // its world and mixer go while the device plays on
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(first.mixer.RenderedFrames(), firstFrames);
    EXPECT_GT(secondFrames, 0u);

    device.Play(&first.mixer);
    ASSERT_TRUE(WaitFor([&] { return first.mixer.RenderedFrames() > firstFrames; }));
    EXPECT_EQ(first.world->log().Count("audio: playing through dummy"), 1); // opened once
}

// The disk driver writes what the device was given to a file: it must be exactly the mixer's
// output, as 48 kHz interleaved stereo float.
TEST(AudioDeviceTest, TheDeviceReceivesExactlyWhatTheMixerRenders) {
    test::TestFolder scratch;
    const std::filesystem::path file = scratch / "device.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
    const auto clip = test::LoadShippedClip("data/sounds/Coin.json");
    const auto frames = static_cast<int>(clip->samples().size());
    {
        Rig mixerRig;
        Mixer& mixer = mixerRig.mixer;
        const Mixer::VoiceId voice = mixer.Play(*clip);
        SdlAudioDevice device(mixer);
        ASSERT_TRUE(device.Open()) << device.error();
        ASSERT_TRUE(WaitFor([&] { return !mixer.IsPlaying(voice); }));
        // The file lags a buffer behind the rendering: wait until what was rendered is written.
        const auto bytesRendered = 2 * sizeof(float) * mixer.RenderedFrames();
        ASSERT_TRUE(WaitFor([&] {
            std::error_code ec;
            return std::filesystem::file_size(file, ec) >= bytesRendered && !ec;
        }));
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(file);
    ASSERT_GE(bytes.size(), 2 * sizeof(float) * static_cast<std::size_t>(frames));
    std::vector<float> written(bytes.size() / sizeof(float));
    std::memcpy(written.data(), bytes.data(), written.size() * sizeof(float));
    // SDL plays whole buffers of silence while the device is still paused after opening.
    const std::size_t buffer = 2 * SdlAudioDevice::kBufferFrames;
    while (written.size() >= buffer && std::all_of(written.begin(), written.begin() + buffer,
                                                   [](float v) { return v == 0.0f; }))
        written.erase(written.begin(), written.begin() + buffer);
    ASSERT_GE(written.size(), 2 * static_cast<std::size_t>(frames));

    Rig offlineRig;
    Mixer& offline = offlineRig.mixer;
    offline.Play(*clip);
    std::vector<float> expected(written.size());
    offline.Render(expected.data(), static_cast<int>(expected.size() / 2));
    EXPECT_EQ(written, expected);
    bool sounded = false;
    for (int i = 0; i < frames; ++i)
        sounded = sounded || written[2 * i] != 0.0f;
    EXPECT_TRUE(sounded);
}

TEST(AudioDeviceTest, WithoutADriverOpenFailsWithAReasonAndNothingBreaks) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    const auto clip = test::LoadShippedClip("data/sounds/Pop.json");
    const Mixer::VoiceId voice = mixer.Play(*clip);
    SdlAudioDevice device(mixer);
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.isOpen());
    EXPECT_NE(device.error().find("no audio driver"), std::string::npos) << device.error();
    EXPECT_EQ(device.driverName(), "");
    EXPECT_TRUE(mixerRig.world->log().Contains("audio: no audio driver"))
        << mixerRig.world.LogText();
    EXPECT_TRUE(mixerRig.world->log().Contains("running without sound"));
    device.Close();
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.RenderedFrames(), 0u);
}

} // namespace
} // namespace pa
