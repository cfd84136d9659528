/*
 * Builds SoundClips from synth patches, music styles, ready-made samples and JSON fields, and
 * checks the samples or the error that results. Shipped clips supply realistic recipes, and
 * deliberate faults are mostly made by changing one value in a good recipe, so that each message
 * can be tied to its cause. Direct building reports std::invalid_argument starting with the
 * field's name, while loading reports LoadError starting with file and field path. The closing
 * test pins the shipped clips to exact bit patterns, so a change in synthesis that alters their
 * samples shows up there.
 */
#include "engine/audio/SoundClip.h"

#include "engine/audio/MusicGenerator.h"
#include "engine/audio/Synth.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/ShippedSound.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace pa {
namespace {

// Largest distance from zero in either direction; an empty span gives 0, so callers that expect
// silence check the sample count elsewhere.
float Peak(std::span<const float> s) {
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// Stands in for a count of cycles: a step from below zero to zero or above counts once. For -0.1,
// 0, 0.2, -0.3, 0.1 the result is 2, since leaving 0 upwards is not counted again. Starting at 1
// keeps empty and one-sample spans at 0.
int UpwardCrossings(std::span<const float> s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

// Loaded on first use and kept for the process. The patch is copied out, because the clip it comes
// from is gone at the end of that statement.
const SynthPatch& Coin() {
    static const SynthPatch coin = test::LoadShippedClip("data/sounds/Coin.json")->patch;
    return coin;
}

TEST(SoundClipTest, RecipeFieldsShapeThePatch) {
    const auto plain = SoundClip::FromPatch(Coin());
    EXPECT_EQ(plain->sampleRate(), 48000);
    // With the default duration the patch's own length decides the sample count.
    EXPECT_EQ(plain->samples().size(), Synth::SampleCount(Coin().Length()));
    EXPECT_NEAR(plain->length(), Coin().Length(), 1e-4);

    // Duration is exact to the sample, whatever the preset's own length.
    for (float seconds : {0.05f, 0.3333f, 1.7f}) {
        const auto stretched = SoundClip::FromPatch(Coin(), 1.0f, seconds);
        EXPECT_EQ(stretched->samples().size(), Synth::SampleCount(seconds)) << seconds;
    }
    // The 0 for duration means the patch's own length, so volume is the one thing that differs
    // from plain, and it scales the peak in proportion.
    const auto half = SoundClip::FromPatch(Coin(), 1.0f, 0.0f, 0.5f);
    EXPECT_NEAR(Peak(half->samples()), 0.5f * Peak(plain->samples()), 1e-6f);
    const auto silent = SoundClip::FromPatch(Coin(), 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(Peak(silent->samples()), 0.0f);

    const auto higher = SoundClip::FromPatch(Coin(), 1.5f);
    // Pitch must not act like a faster tape: the length stays the same while the cycles grow by
    // half.
    EXPECT_EQ(higher->samples().size(), plain->samples().size());
    // Crossings are whole numbers and noise or sweeps shift them a little, hence a tolerance of 5%
    // of the plain count: 400 crossings would have to become 600, give or take 20.
    EXPECT_NEAR(UpwardCrossings(higher->samples()), 1.5 * UpwardCrossings(plain->samples()),
                0.05 * UpwardCrossings(plain->samples()));

    const SynthPatch hit = test::LoadShippedClip("data/sounds/Hit.json")->patch;
    // Both clips share pitch, duration and volume and differ in the seed, the last argument. Their
    // equal lengths are what lets std::equal take just the start of b.
    const auto a = SoundClip::FromPatch(hit, 1, 0, 1, 1);
    const auto b = SoundClip::FromPatch(hit, 1, 0, 1, 2);
    EXPECT_FALSE(std::equal(a->samples().begin(), a->samples().end(), b->samples().begin()));
}

TEST(SoundClipTest, BadRecipesAreRefusedNamingTheField) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        // Held by value and not const, because Build works on the recipe itself and the clip is
        // inspected again after it has thrown.
        SoundClip recipe;
        const char* field;
        const char* mentions;
    };
    const MusicStyle hub = test::LoadShippedClip("data/shell/music/Hub.json")->music;
    // Leaves patch or music at its default when the flag is false, which is how the "neither" case
    // gets an empty recipe. The numbers in the table follow the order pitch, duration, volume; 1,
    // 0, 1 is the faultless set.
    auto recipe = [&](bool patch, bool music, float pitch, float duration, float volume) {
        SoundClip c;
        if (patch) c.patch = Coin();
        if (music) c.music = hub;
        c.pitch = pitch;
        c.duration = duration;
        c.volume = volume;
        return c;
    };
    // NaN gets its own rows because every ordered comparison with it is false: a check written as
    // "refuse if below or above" would let it through. Music refuses a pitch other than 1 and a
    // duration other than 0, since its key and tempo already settle both.
    Case cases[] = {
        {"neither", recipe(false, false, 1, 0, 1), "patch: ", "neither"},
        {"both", recipe(true, true, 1, 0, 1), "music: ", "both"},
        {"zero pitch", recipe(true, false, 0, 0, 1), "pitch: ", "above 0"},
        {"negative pitch", recipe(true, false, -2, 0, 1), "pitch: ", "above 0"},
        {"nan pitch", recipe(true, false, nan, 0, 1), "pitch: ", "above 0"},
        {"huge pitch", recipe(true, false, 50, 0, 1), "pitch: ", "at most 8"},
        {"negative duration", recipe(true, false, 1, -1, 1), "duration: ", "between 0"},
        {"endless duration", recipe(true, false, 1, 1e6f, 1), "duration: ", "60 seconds"},
        {"loud volume", recipe(true, false, 1, 0, 1.5f), "volume: ", "between 0 and 1"},
        {"nan volume", recipe(true, false, 1, 0, nan), "volume: ", "between 0 and 1"},
        {"music pitch", recipe(false, true, 2, 0, 1), "pitch: ", "own key"},
        {"music duration", recipe(false, true, 1, 3, 1), "duration: ", "tempo"},
        {"silent patch",
         [&] {
             SoundClip c = recipe(true, false, 1, 0, 1);
             // The layers stay in place but take no time at all, so the patch counts as given and
             // is refused for its content rather than as "neither".
             for (SynthLayer& l : c.patch.layers)
                 l = SynthLayer{.hold = 0.0f, .envelope = {0, 0, 0, 0}};
             return c;
         }(),
         "patch: ", "never sound"},
        {"no tempo",
         [&] {
             SoundClip c = recipe(false, true, 1, 0, 1);
             // A bar lasts 240 / tempo seconds, so a tempo of 0 has no finite loop length.
             c.music.tempo = 0.0f;
             return c;
         }(),
         "music: ", "tempo"},
        {"no scale",
         [&] {
             SoundClip c = recipe(false, true, 1, 0, 1);
             c.music.scale.clear();
             return c;
         }(),
         "music: ", "scale"},
        {"short rhythm",
         [&] {
             SoundClip c = recipe(false, true, 1, 0, 1);
             // Four steps, where a rhythm is counted in bars of 16.
             c.music.bass = "R-..";
             return c;
         }(),
         "music: ", "16 steps a bar"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.recipe.Build();
            ADD_FAILURE() << "built";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            // rfind with position 0 can only match at the start, so this tests for a prefix: the
            // field's name has to open the message.
            EXPECT_EQ(message.rfind(c.field, 0), 0u) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
        // A refused Build must not leave partly made samples behind.
        EXPECT_TRUE(c.recipe.samples().empty());
    }
}

TEST(SoundClipTest, SamplesMadeElsewhereMustBeInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The first two rows have good samples and the others a good rate, so the message can only
    // come from the intended fault. Sample positions in the messages count from 0.
    struct Case {
        std::vector<float> samples;
        int rate;
        const char* message;
    } cases[] = {
        {{0.0f, 0.5f}, 0, "sampleRate: must be positive, is 0"},
        {{0.0f, 0.5f}, -48000, "sampleRate: must be positive"},
        {{0.0f, nan}, 48000, "samples: sample 1 is nan"},
        {{1.5f}, 48000, "samples: sample 0 is 1.5"},
        {{0.1f, 0.2f, -inf}, 48000, "samples: sample 2 is -inf"},
    };
    for (Case& c : cases) {
        SoundClip clip;
        try {
            clip.SetSamples(c.samples, c.rate);
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    SoundClip edge;
    // Both ends of the range are allowed, and so are rates other than 48000. Length follows the
    // given rate: two samples at 22050 a second.
    edge.SetSamples({-1.0f, 1.0f}, 22050);
    EXPECT_EQ(edge.sampleRate(), 22050);
    EXPECT_DOUBLE_EQ(edge.length(), 2.0 / 22050.0);
}

TEST(SoundClipTest, MusicStylesMakeDistinctSeamlessLoopsOfWholeBars) {
    std::vector<std::vector<float>> tracks;
    for (const char* file : {"data/shell/music/Hub.json", "data/shell/music/Game.json"}) {
        SCOPED_TRACE(file);
        const MusicStyle style = test::LoadShippedClip(file)->music;
        const auto clip = SoundClip::FromMusic(style, 3);
        const std::span<const float> s = clip->samples();
        // Turns seconds back into bars at 240 / tempo seconds each: at tempo 120 a bar lasts 2 s,
        // so an 8 s loop has 8 * 120 / 240 = 4 bars. The result has to match the number of chords,
        // one for each bar.
        const double bars = MusicGenerator::LoopSeconds(style) * style.tempo / 240.0;
        EXPECT_DOUBLE_EQ(bars, static_cast<double>(style.chords.size()));
        EXPECT_EQ(s.size(), Synth::SampleCount(MusicGenerator::LoopSeconds(style)));
        EXPECT_GE(clip->length(), 3.0);
        EXPECT_LE(clip->length(), 20.0);
        // The mix is brought to the style's level whatever its instruments add up to, hence the
        // tight tolerance.
        EXPECT_NEAR(Peak(s), style.level, 1e-5f);
        // Sound fills the whole loop: no quarter of it is near silence.
        for (int q = 0; q < 4; ++q) {
            // Multiplying before dividing spreads the quarters over the whole loop: with 460800
            // samples they start at 0, 115200, 230400 and 345600.
            const auto quarter = s.subspan(q * s.size() / 4, s.size() / 4);
            EXPECT_GT(Peak(quarter), 0.2f * style.level) << "quarter " << q;
        }
        // Seamless: the step from the last sample to the first is no bigger than the steps
        // inside the loop.
        float biggestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);

        // The same style and seed must repeat sample for sample; another seed gives another tune
        // of the same length, so both comparisons can run over the whole of s.
        const auto again = SoundClip::FromMusic(style, 3);
        EXPECT_TRUE(std::equal(s.begin(), s.end(), again->samples().begin()));
        const auto otherTune = SoundClip::FromMusic(style, 4);
        EXPECT_FALSE(std::equal(s.begin(), s.end(), otherTune->samples().begin()));
        // Copies the samples, because s points into a clip that ends with this pass of the loop.
        tracks.emplace_back(s.begin(), s.end());
    }
    EXPECT_NE(tracks[0].size(), tracks[1].size()); // hub and game move at different tempos
}

// Reads a clip as the asset loader does: fields from the file's "fields" object, then OnLoaded.
void Load(SoundClip& clip, const std::string& file, const nlohmann::json& fields) {
    const TypeInfo& type = TypeRegistry::Global().Of<SoundClip>();
    // Gives the clip its file name before anything can fail, as the errors expected below begin
    // with it.
    AssetAccess::Stamp(clip, file, &type);
    ReadContext ctx;
    ctx.file = file;
    {
        // Puts "fields" in front of the paths reported while reading, as in
        // /fields/patch/layers/0/wave. The inner block ends the scope before OnLoaded runs.
        ReadContext::Scope scope(ctx, "fields");
        // ReadFields gets an untyped pointer, so type has to be the TypeInfo of exactly this
        // object's class.
        type.ReadFields(detail::Untyped(&clip), fields, ctx);
    }
    clip.OnLoaded();
}

TEST(SoundClipTest, AssetFilesAreSynthesisedOnLoadAndBadOnesNameFileAndField) {
    const nlohmann::json patch = test::ShippedClipFields("data/sounds/Coin.json").at("patch");
    SoundClip coin;
    Load(coin, "assets/sounds/coin.json",
         {{"patch", patch}, {"pitch", 1.25}, {"duration", 0.5}, {"volume", 0.5}, {"seed", 9}});
    EXPECT_EQ(coin.samples().size(), Synth::SampleCount(0.5));
    // Same values as in the JSON, in the order pitch, duration, volume, seed. Equal samples show
    // that loading reads each field and adds nothing of its own.
    const auto same = SoundClip::FromPatch(Coin(), 1.25f, 0.5f, 0.5f, 9);
    EXPECT_TRUE(std::equal(coin.samples().begin(), coin.samples().end(), same->samples().begin()));
    const nlohmann::json hub = test::ShippedClipFields("data/shell/music/Hub.json").at("music");
    SoundClip track;
    Load(track, "assets/sounds/hub.json", {{"music", hub}});
    EXPECT_GT(track.length(), 3.0);
    // A copy of a working style with one field spoilt, so the lead rhythm of three steps is its
    // only fault.
    nlohmann::json offBeat = hub;
    offBeat["lead"] = "x-x";
    nlohmann::json tooSlow = hub;
    // At 240 / 0.001 = 240000 s a bar, the style's four bars come to 960000 s; the float nearest
    // to 0.001 lies slightly above it, which gives the 959999 in the message.
    tooSlow["tempo"] = 0.001;

    // In the nested braces a list of name and value pairs becomes an object and other lists become
    // arrays, so the innermost pair after "layers" makes an array of one layer, index 0 in the
    // path. In the row with start 40 and hold 40 each value passes alone; their sum of 80 is
    // refused, so the error names the patch and not a field inside it.
    struct Case {
        nlohmann::json fields;
        const char* message;
    } cases[] = {
        {nlohmann::json::object(), "assets/sounds/bad.json: /fields/patch: a sound clip holds "},
        {{{"patch", patch}, {"music", hub}}, "assets/sounds/bad.json: /fields/music: "},
        {{{"music", offBeat}}, "assets/sounds/bad.json: /fields/music: music style: the lead "},
        {{{"patch", patch}, {"pitch", 0}},
         "assets/sounds/bad.json: /fields/pitch: must be above 0"},
        {{{"patch", patch}, {"volume", 2}}, "assets/sounds/bad.json: /fields/volume: "},
        {{{"patch", patch}, {"duration", -1}}, "assets/sounds/bad.json: /fields/duration: "},
        {{{"patch", 3}}, "assets/sounds/bad.json: /fields/patch: expected an object"},
        {{{"patch", {{"layers", {{{"wave", "Hum"}}}}}}},
         "assets/sounds/bad.json: /fields/patch/layers/0/wave: "},
        {{{"patch", patch}, {"loudness", 1}}, "assets/sounds/bad.json: /fields: unknown field"},
        // Lengths that would be rendered at load into gigabytes are refused first.
        {{{"patch", {{"layers", {{{"hold", 499999}}}}}}},
         "assets/sounds/bad.json: /fields/patch/layers/0/hold: "},
        {{{"patch", {{"layers", {{{"start", 1e9}}}}}}},
         "assets/sounds/bad.json: /fields/patch/layers/0/start: "},
        {{{"patch", {{"layers", {{{"envelope", {{"release", 3600}}}}}}}}},
         "assets/sounds/bad.json: /fields/patch/layers/0/envelope/release: "},
        {{{"patch", {{"layers", {{{"start", 40}, {"hold", 40}}}}}}},
         "assets/sounds/bad.json: /fields/patch: its layers last 80"},
        {{{"music", tooSlow}}, "assets/sounds/bad.json: /fields/music: its loop lasts 959999 s"},
    };
    for (const Case& c : cases) {
        // The rows have no name of their own, so the JSON identifies the failing one.
        SCOPED_TRACE(c.fields.dump());
        SoundClip clip;
        try {
            Load(clip, "assets/sounds/bad.json", c.fields);
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        // The check on length comes before rendering, and the other refusals too must leave the
        // clip without samples.
        EXPECT_TRUE(clip.samples().empty());
    }
}

// Every clip the games ship renders the very samples it was designed with: the sums were taken
// when these sounds were still written as code.
TEST(SoundClipTest, ShippedClipsRenderTheirDesignedSamples) {
    // A sum changes with a single bit of a single sample, so any change to the arithmetic, even
    // one too small to hear, needs new sums here.
    struct Case {
        const char* file;
        std::size_t samples;
        std::uint64_t sum;
    } cases[] = {
        {"data/brick/sounds/Lose.json", 70080, 0x1e090b41c592a897ull},
        {"data/brick/sounds/Thud.json", 12096, 0x02064d248c9323a4ull},
        {"data/brick/sounds/Place.json", 4848, 0xc4e642a67d026304ull},
        {"data/brick/sounds/Win.json", 52800, 0x09c7a2b9a2c804f5ull},
        {"data/dotbattle/DotsClear.json", 13056, 0x1cde753224527488ull},
        {"data/shell/music/Hub.json", 460800, 0x2dfa3e2ba30b22a0ull},
        {"data/shell/music/Game.json", 360000, 0x7922102166ee0cd0ull},
        {"data/sounds/Pop.json", 4368, 0x0287de82936a4928ull},
        {"data/sounds/Click.json", 1176, 0xc20acdbf7e6cdd77ull},
        {"data/sounds/Tick.json", 1224, 0xd15de48ee8c64c59ull},
        {"data/sounds/Whoosh.json", 20640, 0x4bf4f1a0136d0793ull},
        {"data/sounds/Wrong.json", 15360, 0xeff3ead53c502203ull},
        {"data/sounds/Coin.json", 18768, 0xf049c562be6d8983ull},
        {"data/sounds/Hit.json", 6288, 0x933fe4da55671effull},
        {"data/sounds/Shoot.json", 8688, 0x9ba734a66a985d9full},
        {"data/sounds/Step.json", 2736, 0x7257a21b108f1163ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto clip = test::LoadShippedClip(c.file);
        // Compared first and fatally, so a clip of the wrong length is reported as such rather
        // than as a puzzling sum.
        ASSERT_EQ(clip->samples().size(), c.samples);
        // FNV-1a over the samples' bytes, little end first.
        std::uint64_t sum = 1469598103934665603ull;
        for (float f : clip->samples()) {
            std::uint32_t bits = 0;
            // Copying the bytes is the defined way to read a float's bits. It also tells 0.0 from
            // -0.0, which compare equal as floats.
            std::memcpy(&bits, &f, sizeof bits);
            for (int i = 0; i < 4; ++i) {
                // Shifting picks the bytes by value, so the sum does not depend on the machine's
                // byte order: 1.0f is 0x3f800000 and goes in as 00, 00, 80, 3f. The exclusive or
                // has to precede the multiplication, or the result is a different hash.
                sum ^= (bits >> (8 * i)) & 255u;
                // Overflow is intended: unsigned arithmetic wraps modulo 2^64.
                sum *= 1099511628211ull;
            }
        }
        EXPECT_EQ(sum, c.sum);
    }
}

} // namespace
} // namespace pa
