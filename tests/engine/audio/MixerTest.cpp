/*
 * Drives the Mixer directly, without audio sources: clips of known samples are started as voices,
 * buffers are rendered by hand, and the interleaved stereo output is compared with worked-out
 * values. Several tests render a second mixer in step with the first as a reference, so both must
 * be given the same number of frames. Starts merge within one world frame, and level changes on
 * sounding voices run over Mixer::kRampFrames, so tests advance the world or render past the ramp
 * before checking. The last test renders on a second thread while voices change on the first.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/SoundClip.h"
#include "tests/support/ShippedSound.h"
#include "tests/support/TestWorld.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace pa {
namespace {

// A world of its own, with its mixer.
struct Rig {
    test::TestWorld world;
    // Initialized from the world above, so the order of these two members matters. Separate rigs
    // share no voices or volumes.
    Mixer& mixer = world->Service<Mixer>();
};

using Channel = Mixer::Channel;

using ClipPtr = std::unique_ptr<SoundClip>;

// At the default 48000 a clip at normal pitch advances one sample per output frame, so frame
// numbers can be used as sample indices.
ClipPtr Clip(std::vector<float> samples, int rate = 48000) {
    auto clip = std::make_unique<SoundClip>();
    clip->SetSamples(std::move(samples), rate);
    return clip;
}

// A clip whose sample i is (i + 1) / 10000: every sample tells where it came from.
ClipPtr Ramp(int n) {
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / 10000.0f;
    return Clip(std::move(s));
}

std::vector<float> Render(Mixer& mixer, int frames) {
    // Filled with a value no mix can reach, so a sample Render fails to write shows up instead of
    // passing for silence.
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 123.0f);
    mixer.Render(out.data(), frames);
    return out;
}

// The start is an index into the interleaved samples, not a frame: frame 300 is index 600.
bool AllZero(const std::vector<float>& s, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] != 0.0f) return false;
    return true;
}

TEST(MixerTest, AOneShotPlaysItsSamplesOnBothSidesThenEnds) {
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    const ClipPtr clip = Ramp(300);
    const Mixer::VoiceId voice = mixer.Play(*clip);
    // Zero is what Play returns when it starts nothing, so it can't be a valid voice.
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    const std::vector<float> out = Render(mixer, 500);
    for (int i = 0; i < 300; ++i) {
        // Compared exactly: at full volume and normal speed the samples must pass through
        // unchanged.
        ASSERT_EQ(out[2 * i], clip->samples()[i]) << i;
        ASSERT_EQ(out[2 * i + 1], clip->samples()[i]) << i;
    }
    EXPECT_TRUE(AllZero(out, 600));
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.PlayingCount(), 0);
    // Counts frames rendered, including the 200 after the voice ended.
    EXPECT_EQ(mixer.RenderedFrames(), 500u);
    EXPECT_TRUE(AllZero(Render(mixer, 64)));
}

TEST(MixerTest, AVoiceEndsExactlyOnItsLastSampleAcrossBuffers) {
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    const ClipPtr clip = Ramp(1000);
    const Mixer::VoiceId voice = mixer.Play(*clip);
    // Leaves one sample unplayed, so the voice must still be alive here and end inside the next
    // buffer, after index 999 in its first frame.
    Render(mixer, 999);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    const std::vector<float> last = Render(mixer, 2);
    EXPECT_EQ(last[0], clip->samples()[999]);
    EXPECT_EQ(last[2], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(MixerTest, ALoopWrapsUntilStoppedThenFadesOutWithoutACut) {
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    const ClipPtr clip = Ramp(100);
    const Mixer::VoiceId voice = mixer.Play(*clip, {.loop = true});
    const std::vector<float> out = Render(mixer, 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(out[2 * i], clip->samples()[i % 100]) << i;
    EXPECT_TRUE(mixer.IsPlaying(voice));

    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice)); // at once, though the fade is still to come
    const std::vector<float> fade = Render(mixer, 2 * Mixer::kRampFrames);
    // While fading, the loop keeps moving on from frame 1000, so the unfaded value is sample (1000
    // + i) % 100. The gain is below one from the first fading frame on; the last ramp frame is
    // left out because it may already be zero.
    for (int i = 0; i < Mixer::kRampFrames - 1; ++i) {
        const float expected = clip->samples()[(1000 + i) % 100];
        ASSERT_LT(fade[2 * i], expected) << i;
        ASSERT_GT(fade[2 * i], 0.0f) << i;
    }
    // Index 2 * kRampFrames is the first frame after the ramp.
    EXPECT_TRUE(AllZero(fade, 2 * Mixer::kRampFrames));
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(MixerTest, AVoiceStoppedBeforeItWasHeardMakesNoSound) {
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    const ClipPtr clip = Ramp(300);
    // No buffer has been rendered between the two calls, so there is no sound to fade out and the
    // voice must be dropped without a ramp.
    mixer.Stop(mixer.Play(*clip));
    EXPECT_TRUE(AllZero(Render(mixer, 300)));
    mixer.Stop(12345); // unknown voices are ignored
    mixer.Stop(0);
}

TEST(MixerTest, ChannelVolumeZeroSilencesExactlyThatChannel) {
    const ClipPtr sound = Clip(std::vector<float>(4000, 0.25f));
    const ClipPtr music = Ramp(700);
    for (Channel muted : {Channel::Music, Channel::Sound}) {
        SCOPED_TRACE(muted == Channel::Music ? "music muted" : "sound muted");
        const Channel kept = muted == Channel::Music ? Channel::Sound : Channel::Music;
        const SoundClip& keptClip = kept == Channel::Sound ? *sound : *music;
        const SoundClip& mutedClip = kept == Channel::Sound ? *music : *sound;
        // The reference plays just the kept clip, and gets each Render call the other one gets so
        // that both loops stay at the same position.
        Rig bothRig;
        Mixer& both = bothRig.mixer;
        Rig aloneRig;
        Mixer& alone = aloneRig.mixer;
        both.Play(keptClip, {.loop = true, .channel = kept});
        both.Play(mutedClip, {.loop = true, .channel = muted});
        alone.Play(keptClip, {.loop = true, .channel = kept});
        Render(both, 512);
        Render(alone, 512);
        // Turned off while sounding: after the short ramp (and the music's return from ducking
        // under the effects), exactly the other channel alone.
        both.SetChannelVolume(muted, 0.0f);
        EXPECT_EQ(both.ChannelVolume(muted), 0.0f);
        // The half second beyond the ramp is for ducking: music held down by the steady 0.25
        // effect needs time to return to full gain before the outputs can match exactly.
        Render(both, Mixer::kRampFrames + Mixer::kSampleRate / 2);
        Render(alone, Mixer::kRampFrames + Mixer::kSampleRate / 2);
        EXPECT_EQ(Render(both, 3000), Render(alone, 3000));
        // Muted voices keep time and come back where they would be.
        both.SetChannelVolume(muted, 1.0f);
        // After the ramp up the two mixes must differ, which shows that the muted voice is heard
        // again.
        Render(both, Mixer::kRampFrames);
        Render(alone, Mixer::kRampFrames);
        EXPECT_NE(Render(both, 512), Render(alone, 512));
    }
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    mixer.SetChannelVolume(Channel::Sound, 0.0f);
    mixer.SetChannelVolume(Channel::Music, 0.0f);
    Render(mixer, Mixer::kRampFrames);
    const Mixer::VoiceId voice = mixer.Play(*sound);
    // The clip has 4000 samples, so the muted voice has 1000 left here and ends with the next 1000
    // frames.
    EXPECT_TRUE(AllZero(Render(mixer, 3000)));
    EXPECT_TRUE(mixer.IsPlaying(voice));
    Render(mixer, 1000);
    EXPECT_FALSE(mixer.IsPlaying(voice)); // silent one-shots still end on time
}

TEST(MixerTest, AChannelMutedBeforeAnythingSoundsIsSilentFromTheFirstFrame) {
    // The stored switch applied at start-up, before the first buffer: no fade-out to hear.
    const ClipPtr sound = Clip(std::vector<float>(4000, 0.25f));
    for (Channel muted : {Channel::Sound, Channel::Music}) {
        Rig mixerRig;
        Mixer& mixer = mixerRig.mixer;
        mixer.SetChannelVolume(muted, 0.0f);
        mixer.Play(*sound, {.loop = true, .channel = muted});
        EXPECT_TRUE(AllZero(Render(mixer, 512))) << (muted == Channel::Music ? "music" : "sound");
    }
}

TEST(MixerTest, VolumesScaleAndOutOfRangeValuesAreClamped) {
    const ClipPtr clip = Clip(std::vector<float>(2000, 0.5f));
    // The expected level is 0.5 * voice * channel after clamping: a voice volume of 3 counts as 1
    // and gives 0.5, and -1 counts as 0. A channel volume that is not a number also ends up silent
    // and must not spread into the mix.
    struct Case {
        float voice;
        float channel;
        float expected;
    } cases[] = {{0.5f, 1.0f, 0.25f}, {1.0f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.125f},
                 {3.0f, 1.0f, 0.5f},  {-1.0f, 1.0f, 0.0f}, {1.0f, NAN, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.voice << " x " << c.channel);
        Rig mixerRig;
        Mixer& mixer = mixerRig.mixer;
        mixer.SetChannelVolume(Channel::Sound, c.channel);
        // Lets any channel ramp finish before the voice starts, so index 50, the left side of
        // frame 25, holds the settled level.
        Render(mixer, Mixer::kRampFrames);
        mixer.Play(*clip, {.volume = c.voice});
        const std::vector<float> out = Render(mixer, 100);
        EXPECT_FLOAT_EQ(out[50], c.expected);
    }
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    const Mixer::VoiceId voice = mixer.Play(*clip);
    Render(mixer, 10);
    // Changed while sounding, the voice slides from 0.5 to 0.2 * 0.5 = 0.1: frame 1 is still above
    // the target, and ten frames past the ramp it has arrived.
    mixer.SetVolume(voice, 0.2f);
    const std::vector<float> out = Render(mixer, 2 * Mixer::kRampFrames);
    EXPECT_GT(out[2], 0.1f);
    EXPECT_FLOAT_EQ(out[2 * (Mixer::kRampFrames + 10)], 0.1f);
}

TEST(MixerTest, PitchAndSampleRateSetThePlaybackSpeed) {
    // The frames needed are 1000 / pitch * 48000 / rate, for example 1000 / 1 * 48000 / 24000 =
    // 2000 for the clip at half the output rate.
    struct Case {
        float pitch;
        int rate;
        int frames;
    } cases[] = {{2.0f, 48000, 500}, {0.5f, 48000, 2000}, {1.0f, 24000, 2000}, {1.0f, 96000, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " at " << c.rate);
        Rig mixerRig;
        Mixer& mixer = mixerRig.mixer;
        ClipPtr clip = Clip(std::vector<float>(1000, 0.5f), c.rate);
        const Mixer::VoiceId voice = mixer.Play(*clip, {.pitch = c.pitch});
        // Stops one frame short of the expected end and then goes one past it, so the length is
        // pinned without depending on rounding at the last sample.
        Render(mixer, c.frames - 1);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        Render(mixer, 2);
        EXPECT_FALSE(mixer.IsPlaying(voice));
    }
    // Between samples the mixer interpolates.
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    const ClipPtr clip = Clip({0.0f, 0.4f, 0.8f});
    // At half speed the four frames read positions 0, 0.5, 1 and 1.5. Frame 1 lies midway between
    // 0 and 0.4, and frame 3 midway between 0.4 and 0.8.
    mixer.Play(*clip, {.pitch = 0.5f});
    const std::vector<float> out = Render(mixer, 4);
    EXPECT_FLOAT_EQ(out[2], 0.2f);
    EXPECT_FLOAT_EQ(out[6], 0.6f);
}

TEST(MixerTest, StartsOfOneClipByOneOwnerInOneFrameMergeInsteadOfStacking) {
    const ClipPtr clip = Ramp(400);
    // Just its address is used, as the identity of an owner; the value means nothing.
    int owner = 0;
    Rig onceRig;
    Mixer& once = onceRig.mixer;
    once.Play(*clip, {.volume = 0.8f, .owner = &owner});
    Rig manyRig;
    Mixer& many = manyRig.mixer;
    Mixer::VoiceId first = 0;
    for (int i = 0; i < 12; ++i) {
        // The fourth start is the loudest. The merged voice must take the highest volume asked
        // for, 0.8, neither the first nor the last nor the sum, to match the single start in the
        // other mixer.
        const Mixer::VoiceId id =
            many.Play(*clip, {.volume = i == 3 ? 0.8f : 0.3f, .owner = &owner});
        if (i == 0) first = id;
        EXPECT_EQ(id, first);
    }
    EXPECT_EQ(many.PlayingCount(), 1);
    EXPECT_EQ(Render(many, 400), Render(once, 400));

    // A new frame, another owner or another clip each start a voice of their own.
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    int other = 0;
    const ClipPtr second = Ramp(400);
    mixer.Play(*clip, {.owner = &owner});
    mixer.Play(*clip, {.owner = &other});
    mixer.Play(*second, {.owner = &owner});
    // Ending the frame closes the merging, so the same clip and owner get a second voice and the
    // count comes to four.
    mixerRig.world.Frame();
    mixer.Play(*clip, {.owner = &owner});
    EXPECT_EQ(mixer.PlayingCount(), 4);
}

TEST(MixerTest, VoiceCountsAreCappedWithoutStealingMusic) {
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    const ClipPtr music = Ramp(5000);
    const Mixer::VoiceId track = mixer.Play(*music, {.loop = true, .channel = Channel::Music});
    const ClipPtr shared = Ramp(5000);
    // Twenty different owners keep the starts from merging, so it is the limit per clip that holds
    // them down. The music track plays another clip and comes on top.
    std::vector<int> owners(20);
    for (int& o : owners)
        mixer.Play(*shared, {.owner = &o});
    EXPECT_EQ(mixer.PlayingCount(), 1 + Mixer::kMaxVoicesPerClip);

    std::vector<ClipPtr> clips;
    // Each clip is a separate object, so neither merging nor the limit per clip applies and the
    // total limit is what gets tested.
    for (int i = 0; i < 2 * Mixer::kMaxVoices; ++i)
        clips.push_back(Ramp(5000));
    Mixer::VoiceId newest = 0;
    for (const ClipPtr& c : clips)
        newest = mixer.Play(*c);
    EXPECT_EQ(mixer.PlayingCount(), Mixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(track));
    // When full, the mixer makes room for the new sound at the cost of another effect; refusing
    // the newest would make fresh sounds go missing.
    EXPECT_TRUE(mixer.IsPlaying(newest));
    const std::vector<float> out = Render(mixer, 4000);
    for (float v : out)
        ASSERT_LE(std::abs(v), 1.0f);
}

TEST(MixerTest, StopOwnerStopsOnlyThatOwnersVoices) {
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    int a = 0, b = 0;
    const ClipPtr clip = Ramp(2000);
    const ClipPtr other = Ramp(2000);
    const Mixer::VoiceId a1 = mixer.Play(*clip, {.owner = &a});
    const Mixer::VoiceId a2 = mixer.Play(*other, {.loop = true, .owner = &a});
    const Mixer::VoiceId b1 = mixer.Play(*clip, {.owner = &b});
    // Gets the voices sounding first, so that StopOwner has to fade them and still report them as
    // stopped at once.
    Render(mixer, 10);
    EXPECT_TRUE(mixer.IsOwnerPlaying(&a));
    mixer.StopOwner(&a);
    EXPECT_FALSE(mixer.IsPlaying(a1));
    EXPECT_FALSE(mixer.IsPlaying(a2));
    EXPECT_FALSE(mixer.IsOwnerPlaying(&a));
    EXPECT_TRUE(mixer.IsPlaying(b1));
    mixer.StopAll();
    EXPECT_EQ(mixer.PlayingCount(), 0);
    // Stopped voices leave the count before their fade has been rendered, so silence is checked
    // after the ramp.
    Render(mixer, Mixer::kRampFrames + 1);
    EXPECT_TRUE(AllZero(Render(mixer, 100)));
}

TEST(MixerTest, LoudMixesAreHeldUnderTheCeilingAndQuietOnesLeftAlone) {
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    std::vector<ClipPtr> clips;
    // Five clips at 0.9 and five at -0.7 add up to 4.5 - 3.5 = 1.0 in each frame, which is over
    // the ceiling.
    for (int i = 0; i < 10; ++i)
        clips.push_back(Clip(std::vector<float>(1000, i % 2 ? 0.9f : -0.7f)));
    for (const ClipPtr& c : clips)
        mixer.Play(*c);
    for (float v : Render(mixer, 1000)) {
        ASSERT_LE(std::abs(v), Mixer::kCeiling);
        // The lower bound makes sure that limiting turns the mix down just moderately and doesn't
        // mute it.
        ASSERT_GT(std::abs(v), 0.5f);
    }
    Rig quietRig;
    Mixer& quiet = quietRig.mixer;
    const ClipPtr clip = Clip({0.8f, -0.8f, 0.5f});
    quiet.Play(*clip);
    const std::vector<float> out = Render(quiet, 3);
    // Exact comparison: below the ceiling the limiter must not alter a single bit.
    EXPECT_EQ(out[0], 0.8f);
    EXPECT_EQ(out[2], -0.8f);
    EXPECT_EQ(out[4], 0.5f);

    // A single peak over the ceiling is held at it; the gain comes back, so a later quiet passage
    // plays as it is.
    const ClipPtr spike = Clip([] {
        std::vector<float> s(48000, 0.2f);
        s[0] = 1.0f;
        return s;
    }());
    Rig spikeRig;
    Mixer& spiked = spikeRig.mixer;
    spiked.Play(*spike);
    const std::vector<float> held = Render(spiked, 48000);
    // The limiter has to act on the very frame that holds the peak. The next frame is still turned
    // down, and a second later the gain is back to within 1e-5.
    EXPECT_FLOAT_EQ(held[0], Mixer::kCeiling);
    EXPECT_LT(held[2], 0.2f);
    EXPECT_NEAR(held[2 * 47999], 0.2f, 1e-5f);
}

// Music steps back while effects are loud and comes back once they end; quiet effects leave it be.
TEST(MixerTest, MusicIsDuckedUnderLoudEffects) {
    // The music's 96000 frames outlast the 67300 rendered in this test, so a drop in level can't
    // come from the clip ending.
    const ClipPtr music = Clip(std::vector<float>(96000, 0.3f));
    const ClipPtr loud = Clip(std::vector<float>(9600, 0.5f));
    const ClipPtr soft = Clip(std::vector<float>(9600, 0.1f));
    Rig rig;
    Mixer& mixer = rig.mixer;
    mixer.Play(*music, {.channel = Channel::Music});
    EXPECT_FLOAT_EQ(Render(mixer, 100)[50], 0.3f);

    // Rendered over its full 9600 frames, this effect is finished before the loud one starts and
    // adds nothing to the later sums.
    mixer.Play(*soft);
    EXPECT_FLOAT_EQ(Render(mixer, 9600)[2 * 9000], 0.4f) << "a quiet effect ducks nothing";

    mixer.Play(*loud);
    const std::vector<float> during = Render(mixer, 9600);
    // By frame 9000 the ducking has settled: the effect's 0.5 plus the music's 0.3 lowered by
    // kDuckDepth.
    EXPECT_NEAR(during[2 * 9000], 0.5f + 0.3f * (1.0f - Mixer::kDuckDepth), 1e-4f);
    const std::vector<float> after = Render(mixer, 48000);
    EXPECT_LT(after[2 * 10], 0.3f) << "the music comes back smoothly, not at once";
    // The effect ended with the buffer before, so 47000 frames give the music time to return to
    // its full 0.3.
    EXPECT_FLOAT_EQ(after[2 * 47000], 0.3f);
}

TEST(MixerTest, EmptyClipsPlayNothing) {
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    // A clip that never got samples and one given an empty list must both be turned away, with no
    // voice created.
    SoundClip unbuilt;
    EXPECT_EQ(mixer.Play(unbuilt), 0u);
    EXPECT_EQ(mixer.Play(*Clip({})), 0u);
    EXPECT_TRUE(AllZero(Render(mixer, 10)));
}

// The audio thread renders without pause while the game thread starts, stops and turns voices
// up and down; every buffer must come out whole and in range, and the books must balance.
TEST(MixerTest, RenderingOnAnotherThreadWhileVoicesStartAndStopIsSafe) {
    Rig mixerRig;
    Mixer& mixer = mixerRig.mixer;
    std::vector<ClipPtr> clips;
    for (int i = 0; i < 6; ++i)
        clips.push_back(
            test::LoadShippedClip(i % 2 ? "data/sounds/Pop.json" : "data/sounds/Coin.json"));
    // Both flags cross threads and so are atomic. The plain counter below is written by the audio
    // thread alone and read after join, which orders the two.
    std::atomic<bool> done = false;
    std::atomic<bool> bad = false;
    std::uint64_t rendered = 0;
    std::thread audio([&] {
        std::vector<float> buffer(2 * 480);
        while (!done.load()) {
            mixer.Render(buffer.data(), 480);
            rendered += 480;
            for (float v : buffer)
                if (!(std::abs(v) <= 1.0f)) bad = true;
        }
    });
    std::vector<Mixer::VoiceId> voices;
    int owners[4] = {};
    for (int round = 0; round < 3000; ++round) {
        const SoundClip& clip = *clips[static_cast<std::size_t>(round) % clips.size()];
        voices.push_back(mixer.Play(clip, {.volume = 0.5f,
                                           .loop = round % 7 == 0,
                                           .channel = round % 5 ? Channel::Sound : Channel::Music,
                                           .owner = &owners[round % 4]}));
        // Goes back to a voice from half as many rounds ago, which may have ended or been stopped
        // already, so stale ids are exercised as well.
        if (round % 3 == 0) mixer.Stop(voices[static_cast<std::size_t>(round) / 2]);
        if (round % 11 == 0) mixer.SetVolume(voices.back(), 0.2f);
        if (round % 13 == 0) mixer.SetChannelVolume(Channel::Music, (round / 13) % 2 ? 0.0f : 1.0f);
        if (round % 17 == 0) mixer.StopOwner(&owners[round % 4]);
        // Called by hand in place of a world frame, so that starts in later rounds count as a new
        // frame while the other thread renders.
        if (round % 4 == 0) mixer.OnEndOfFrame();
        // The result is of no interest; the call is there to read voice state while the audio
        // thread changes it.
        mixer.IsPlaying(voices.back());
        if (round % 500 == 0) std::this_thread::yield();
    }
    // Looping voices would never end by themselves, so they are stopped before the count is
    // expected to be zero. The thread is joined before the checks, so no buffer is in progress
    // when the totals are compared.
    mixer.StopAll();
    done = true;
    audio.join();
    EXPECT_FALSE(bad.load());
    EXPECT_EQ(mixer.RenderedFrames(), rendered);
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

} // namespace
} // namespace pa
