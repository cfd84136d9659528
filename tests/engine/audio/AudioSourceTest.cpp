/*
 * Plays constant-level clips through AudioSource components in a test world and checks what the
 * mixer puts out, by sample value and by its count of playing voices. Two clocks matter: w.Frame()
 * advances the world, while rendering advances the sound, so a test chooses which of them moves
 * between two checks. Level changes and stops get Mixer::kRampFrames of rendering to settle before
 * a sample is compared. The last test replaces the hand-built sources with scene and clip files in
 * a scratch folder, compares playback with a clip rendered directly, and then checks the wording
 * of load errors.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/World.h"
#include "tests/support/ShippedSound.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pa {
namespace {

// A constant signal makes the mix predictable at any position: a voice adds level times its gains,
// so expected values are plain sums. At 48000 samples a second, 4800 frames last 0.1 s.
std::unique_ptr<SoundClip> Steady(float level, int frames) {
    auto clip = std::make_unique<SoundClip>();
    clip->SetSamples(std::vector<float>(static_cast<std::size_t>(frames), level), 48000);
    return clip;
}

// The output is interleaved stereo: frame n has its two channels at 2 * n and 2 * n + 1, hence
// twice as many floats as frames. Calls continue from one another, so even a discarded result uses
// up playing time.
std::vector<float> Render(Mixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    mixer.Render(out.data(), frames);
    return out;
}

struct AudioSourceTest : ::testing::Test {
    // Must stay above mixer: members initialise in declaration order, and mixer is fetched from
    // this world.
    test::TestWorld w;
    Mixer& mixer = w->Service<Mixer>();
    std::unique_ptr<SoundClip> tone = Steady(0.4f, 4800);
    std::unique_ptr<SoundClip> blip = Steady(0.1f, 960);

    // A source set up the way a scene file sets it: fields first, then Awake and OnEnable.
    AudioSource& Source(bool playOnAwake, bool loop = false, bool music = false) {
        SceneObject& o = w->CreateUnborn("speaker", nullptr);
        auto& s = o.AddComponent<AudioSource>();
        // The fixture keeps ownership of the clip; the source is only handed its pointer.
        s.clip = tone.get();
        s.playOnAwake = playOnAwake;
        s.loop = loop;
        s.music = music;
        w->Awaken(o);
        return s;
    }
};

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipThroughTheMixer) {
    AudioSource& s = Source(true);
    EXPECT_TRUE(s.isPlaying());
    const std::vector<float> out = Render(mixer, 4800);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    // Second channel of the clip's last frame, index 9599 of 9600. The clip is exactly used up by
    // this render, which is why isPlaying is false right after it.
    EXPECT_FLOAT_EQ(out[2 * 4799 + 1], 0.4f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Render(mixer, 10)[0], 0.0f);

    AudioSource& quiet = Source(false);
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, ManyStartsInOneFrameSoundOnce) {
    AudioSource& s = Source(false);
    s.volume = 0.5f; // the restart below overlaps two tones: kept under the mixer's limiter
    for (int i = 0; i < 9; ++i)
        s.Play();
    for (int i = 0; i < 9; ++i)
        s.PlayOneShot(blip.get());
    // Nine starts of each kind collapse to one tone and one blip, because neither the world nor
    // the sound moved on in between.
    EXPECT_EQ(mixer.PlayingCount(), 2);
    // The source's volume scales the one-shot too: 0.5 * 0.4 + 0.5 * 0.1 = 0.25.
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.25f);

    // Play restarts; a one-shot in a later frame layers over the first.
    w.Frame();
    s.Play();
    s.PlayOneShot(blip.get(), 0.5f);
    EXPECT_EQ(mixer.PlayingCount(), 3); // restarted tone, first blip, second blip
    // The restarted tone's predecessor may still be fading, although it is no longer counted, so
    // the sample read is the first one after the ramp. The one-shot's own 0.5 multiplies the
    // source's: 0.2 + 0.05 + 0.5 * 0.5 * 0.1 = 0.275.
    EXPECT_FLOAT_EQ(Render(mixer, Mixer::kRampFrames + 1)[2 * Mixer::kRampFrames], 0.275f);
}

TEST_F(AudioSourceTest, MusicSourcesFollowTheMusicChannel) {
    AudioSource& song = Source(true, true, true);
    AudioSource& effect = Source(false);
    mixer.SetChannelVolume(Mixer::Channel::Music, 0.0f);
    effect.Play();
    // Lets the music channel finish its way down to 0; with both sources at full level the next
    // sample would be 0.8 instead of 0.4.
    Render(mixer, Mixer::kRampFrames);
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.4f); // the effect alone
    mixer.SetChannelVolume(Mixer::Channel::Sound, 0.0f);
    Render(mixer, Mixer::kRampFrames);
    EXPECT_EQ(Render(mixer, 100), std::vector<float>(200, 0.0f));
    // Muting a channel silences its voices without ending them, so the looping song still counts
    // as playing.
    EXPECT_TRUE(song.isPlaying());
}

TEST_F(AudioSourceTest, LoopsPlayUntilStoppedAndVolumeIsFollowed) {
    AudioSource& s = Source(true, true);
    // Three full clip lengths, so a source that ignored loop would have ended by now.
    Render(mixer, 3 * 4800);
    EXPECT_TRUE(s.isPlaying());
    s.volume = 0.5f;
    // The field is a plain write, so a world frame runs before rendering to let the source pass
    // the new volume on; after the ramp the tone is at 0.4 * 0.5 = 0.2.
    w.Frame();
    EXPECT_FLOAT_EQ(Render(mixer, Mixer::kRampFrames + 1)[2 * Mixer::kRampFrames], 0.2f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    // Stop changes isPlaying at once, but the sound may take a ramp to fade, so silence is only
    // expected after it.
    Render(mixer, Mixer::kRampFrames);
    EXPECT_EQ(Render(mixer, 10)[0], 0.0f);
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourcesFallSilent) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must stay without captures and
        // receive the world and source as arguments.
        void (*silence)(test::TestWorld&, AudioSource&);
    } cases[] = {
        {"component disabled", [](test::TestWorld&, AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated",
         [](test::TestWorld&, AudioSource& s) { s.object().SetActive(false); }},
        {"object destroyed",
         [](test::TestWorld& w, AudioSource& s) {
             w->Destroy(s.object());
             // Destroy takes effect with the next frame, unlike DestroyImmediate in the last case,
             // so the frame has to run before the count is checked.
             w.Frame();
         }},
        {"component destroyed now",
         [](test::TestWorld& w, AudioSource& s) { w->DestroyImmediate(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource& s = Source(true, true);
        s.PlayOneShot(blip.get());
        Render(mixer, 100);
        // Looped tone plus blip, which still has 860 of its 960 frames left. A higher count would
        // mean that an earlier case left a voice behind, since the cases share one mixer.
        ASSERT_EQ(mixer.PlayingCount(), 2);
        c.silence(w, s);
        EXPECT_EQ(mixer.PlayingCount(), 0);
        Render(mixer, Mixer::kRampFrames);
        EXPECT_EQ(Render(mixer, 10)[0], 0.0f);
    }
    AudioSource& off = Source(false);
    off.SetEnabled(false);
    // On a disabled source both calls must do nothing; a voice started here would have no later
    // disabling to end it.
    off.Play();
    off.PlayOneShot(blip.get());
    EXPECT_EQ(mixer.PlayingCount(), 0);
    // Enabled again, a play-on-awake source starts again.
    AudioSource& again = Source(true);
    again.SetEnabled(false);
    again.SetEnabled(true);
    EXPECT_TRUE(again.isPlaying());
}

TEST_F(AudioSourceTest, IsRegisteredForSceneFilesWithPlayAndStopByName) {
    RegisterAudioTypes();
    // The second call checks that registering again is harmless, as several tests in one process
    // do it.
    RegisterAudioTypes();
    const TypeInfo* type = TypeRegistry::Global().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"clip", "volume", "loop", "playOnAwake", "music"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
    // Compares addresses: lookup by name and lookup by C++ type must reach the same TypeInfo
    // object.
    EXPECT_EQ(TypeRegistry::Global().Find("SoundClip"), &TypeRegistry::Global().Of<SoundClip>());
    AudioSource& s = Source(false);
    ASSERT_TRUE(InvokeMethod(s, "Play"));
    EXPECT_TRUE(s.isPlaying());
    ASSERT_TRUE(InvokeMethod(s, "Stop"));
    EXPECT_FALSE(s.isPlaying());
}

// A scratch assets folder of the test's own with the given files, removed afterwards.
class AssetFolder {
public:
    explicit AssetFolder(std::initializer_list<std::pair<std::string, std::string>> files) {
        for (const auto& [path, text] : files) {
            // An ofstream does not create missing directories, so the file's parent has to exist
            // first.
            std::filesystem::create_directories((root() / path).parent_path());
            // The stream is a temporary, closed at the end of the statement, so the text is on
            // disk before anything loads it.
            std::ofstream(root() / path) << text;
        }
    }
    const std::filesystem::path& root() const { return m_folder.Path(); }

private:
    test::TestFolder m_folder;
};

TEST(AudioSourceFilesTest, ASceneFileSourcePlaysItsClipFileAndBadClipFilesAreNamed) {
    RegisterAudioTypes();
    nlohmann::json chime = {{"type", "SoundClip"},
                            {"fields", test::ShippedClipFields("data/dotbattle/DotsClear.json")}};
    // Differs from the shipped clip's volume on purpose to show that the file's own field reaches
    // the synthesis; the reference below is built with the same 0.5.
    chime["fields"]["volume"] = 0.5;
    const AssetFolder folder({
        {"sounds/chime.json", chime.dump()},
        {"sounds/typo.json", R"({"type": "SoundClip", "fields": {"patch": {"layer": []}}})"},
        {"sounds/broken.json", R"({"type": "SoundClip", "fields": {"patch": {},})"},
        {"scenes/room.json", R"({"objects": [{"name": "Board", "components": [
            {"type": "AudioSource", "fields": {"clip": "sounds/chime.json", "volume": 0.8}}]}]})"},
        {"scenes/typo.json", R"({"objects": [{"name": "Board", "components": [
            {"type": "AudioSource", "fields": {"clip": "sounds/typo.json"}}]}]})"},
    });
    test::TestWorld w;
    AssetDatabase& assets = w->Service<AssetDatabase>();
    assets.SetRoot(folder.root());
    assets.LoadSceneFile("scenes/room.json", w->ActiveScene());
    AudioSource* source = w->FindFirst<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->path(), "sounds/chime.json");
    EXPECT_TRUE(source->isPlaying());
    // Pitch 1, duration 0 for the patch's own length, volume 0.5. It has to outlive expected,
    // which is only a view of its samples.
    const auto reference = SoundClip::FromPatch(
        test::LoadShippedClip("data/dotbattle/DotsClear.json")->patch, 1.0f, 0.0f, 0.5f);
    const std::span<const float> expected = reference->samples();
    const std::vector<float> out = Render(w->Service<Mixer>(), static_cast<int>(expected.size()));
    // Checks every 97th sample on the first channel. The source's 0.8 comes on top of the clip's
    // 0.5, which is already in expected.
    for (std::size_t i = 0; i < expected.size(); i += 97)
        ASSERT_FLOAT_EQ(out[2 * i], expected[i] * 0.8f) << i;

    // The bad scene must report the sound file it refers to, not itself. The broken file is not
    // valid JSON, so there is no field to name and just its path is expected.
    struct Case {
        const char* load;
        bool scene;
        const char* message;
    } cases[] = {
        {"scenes/typo.json", true, "sounds/typo.json: /fields/patch: unknown field"},
        {"sounds/typo.json", false, "sounds/typo.json: /fields/patch: unknown field"},
        {"sounds/broken.json", false, "sounds/broken.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        try {
            if (c.scene)
                assets.LoadSceneFile(c.load, w->ActiveScene());
            else
                assets.LoadAsset(c.load, TypeRegistry::Global().Of<SoundClip>());
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace pa
