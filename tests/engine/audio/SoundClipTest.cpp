#include "engine/audio/SoundClip.h"

#include "engine/audio/MusicGenerator.h"
#include "engine/audio/SoundPresets.h"
#include "engine/audio/Synth.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace pa {
namespace {

float Peak(std::span<const float> s) {
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    return peak;
}

int UpwardCrossings(std::span<const float> s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

TEST(SoundClipTest, RecipeFieldsShapeThePreset) {
    const auto plain = SoundClip::FromPreset("coin");
    EXPECT_EQ(plain->sampleRate(), 48000);
    EXPECT_EQ(plain->samples().size(), Synth::SampleCount(SoundPresets::Find("coin")->Length()));
    EXPECT_NEAR(plain->length(), SoundPresets::Find("coin")->Length(), 1e-4);

    // Duration is exact to the sample, whatever the preset's own length.
    for (float seconds : {0.05f, 0.3333f, 1.7f}) {
        const auto stretched = SoundClip::FromPreset("coin", 1.0f, seconds);
        EXPECT_EQ(stretched->samples().size(), Synth::SampleCount(seconds)) << seconds;
    }
    const auto half = SoundClip::FromPreset("coin", 1.0f, 0.0f, 0.5f);
    EXPECT_NEAR(Peak(half->samples()), 0.5f * Peak(plain->samples()), 1e-6f);
    const auto silent = SoundClip::FromPreset("coin", 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(Peak(silent->samples()), 0.0f);

    const auto higher = SoundClip::FromPreset("coin", 1.5f);
    EXPECT_EQ(higher->samples().size(), plain->samples().size());
    EXPECT_NEAR(UpwardCrossings(higher->samples()), 1.5 * UpwardCrossings(plain->samples()),
                0.05 * UpwardCrossings(plain->samples()));

    const auto a = SoundClip::FromPreset("hit", 1, 0, 1, 1);
    const auto b = SoundClip::FromPreset("hit", 1, 0, 1, 2);
    EXPECT_FALSE(std::equal(a->samples().begin(), a->samples().end(), b->samples().begin()));
}

TEST(SoundClipTest, BadRecipesAreRefusedNamingTheField) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        SoundClip recipe;
        const char* field;
        const char* mentions;
    };
    auto recipe = [](std::string preset, std::string music, float pitch, float duration,
                     float volume) {
        SoundClip c;
        c.preset = std::move(preset);
        c.music = std::move(music);
        c.pitch = pitch;
        c.duration = duration;
        c.volume = volume;
        return c;
    };
    Case cases[] = {
        {"unknown preset", recipe("boing", "", 1, 0, 1), "preset: ", "\"boing\" (known: pop, "},
        {"unknown style", recipe("", "disco", 1, 0, 1), "music: ", "\"disco\" (known: hub, game)"},
        {"neither", recipe("", "", 1, 0, 1), "preset: ", "neither"},
        {"both", recipe("pop", "hub", 1, 0, 1), "music: ", "both"},
        {"zero pitch", recipe("pop", "", 0, 0, 1), "pitch: ", "above 0"},
        {"negative pitch", recipe("pop", "", -2, 0, 1), "pitch: ", "above 0"},
        {"nan pitch", recipe("pop", "", nan, 0, 1), "pitch: ", "above 0"},
        {"huge pitch", recipe("pop", "", 50, 0, 1), "pitch: ", "at most 8"},
        {"negative duration", recipe("pop", "", 1, -1, 1), "duration: ", "between 0"},
        {"endless duration", recipe("pop", "", 1, 1e6f, 1), "duration: ", "60 seconds"},
        {"loud volume", recipe("pop", "", 1, 0, 1.5f), "volume: ", "between 0 and 1"},
        {"nan volume", recipe("pop", "", 1, 0, nan), "volume: ", "between 0 and 1"},
        {"music pitch", recipe("", "hub", 2, 0, 1), "pitch: ", "own key"},
        {"music duration", recipe("", "hub", 1, 3, 1), "duration: ", "tempo"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.recipe.Build();
            ADD_FAILURE() << "built";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(c.field, 0), 0u) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
        EXPECT_TRUE(c.recipe.samples().empty());
    }
}

TEST(SoundClipTest, SamplesMadeElsewhereMustBeInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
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
    edge.SetSamples({-1.0f, 1.0f}, 22050);
    EXPECT_EQ(edge.sampleRate(), 22050);
    EXPECT_DOUBLE_EQ(edge.length(), 2.0 / 22050.0);
}

TEST(SoundClipTest, MusicStylesMakeDistinctSeamlessLoopsOfWholeBars) {
    ASSERT_GE(MusicGenerator::StyleNames().size(), 2u);
    std::vector<std::vector<float>> tracks;
    for (const std::string& name : MusicGenerator::StyleNames()) {
        SCOPED_TRACE(name);
        const MusicStyle& style = *MusicGenerator::FindStyle(name);
        const auto clip = SoundClip::FromMusic(name, 3);
        const std::span<const float> s = clip->samples();
        const double bars = MusicGenerator::LoopSeconds(style) * style.tempo / 240.0;
        EXPECT_DOUBLE_EQ(bars, static_cast<double>(style.chords.size()));
        EXPECT_EQ(s.size(), Synth::SampleCount(MusicGenerator::LoopSeconds(style)));
        EXPECT_GE(clip->length(), 3.0);
        EXPECT_LE(clip->length(), 20.0);
        EXPECT_NEAR(Peak(s), style.level, 1e-5f);
        // Sound fills the whole loop: no quarter of it is near silence.
        for (int q = 0; q < 4; ++q) {
            const auto quarter = s.subspan(q * s.size() / 4, s.size() / 4);
            EXPECT_GT(Peak(quarter), 0.2f * style.level) << "quarter " << q;
        }
        // Seamless: the step from the last sample to the first is no bigger than the steps
        // inside the loop.
        float biggestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);

        const auto again = SoundClip::FromMusic(name, 3);
        EXPECT_TRUE(std::equal(s.begin(), s.end(), again->samples().begin()));
        const auto otherTune = SoundClip::FromMusic(name, 4);
        EXPECT_FALSE(std::equal(s.begin(), s.end(), otherTune->samples().begin()));
        tracks.emplace_back(s.begin(), s.end());
    }
    EXPECT_NE(tracks[0].size(), tracks[1].size()); // hub and game move at different tempos
}

// Reads a clip as the asset loader does: fields from the file's "fields" object, then OnLoaded.
void Load(SoundClip& clip, const std::string& file, const nlohmann::json& fields) {
    const TypeInfo& type = TypeRegistry::Global().Of<SoundClip>();
    AssetAccess::Stamp(clip, file, &type);
    ReadContext ctx;
    ctx.file = file;
    {
        ReadContext::Scope scope(ctx, "fields");
        type.ReadFields(detail::Untyped(&clip), fields, ctx);
    }
    clip.OnLoaded();
}

TEST(SoundClipTest, AssetFilesAreSynthesisedOnLoadAndBadOnesNameFileAndField) {
    SoundClip coin;
    Load(coin, "assets/sounds/coin.json",
         {{"preset", "coin"}, {"pitch", 1.25}, {"duration", 0.5}, {"volume", 0.5}, {"seed", 9}});
    EXPECT_EQ(coin.samples().size(), Synth::SampleCount(0.5));
    const auto same = SoundClip::FromPreset("coin", 1.25f, 0.5f, 0.5f, 9);
    EXPECT_TRUE(std::equal(coin.samples().begin(), coin.samples().end(), same->samples().begin()));
    SoundClip track;
    Load(track, "assets/sounds/hub.json", {{"music", "hub"}});
    EXPECT_GT(track.length(), 3.0);

    struct Case {
        nlohmann::json fields;
        const char* message;
    } cases[] = {
        {{{"preset", "boing"}},
         "assets/sounds/bad.json: /fields/preset: unknown sound preset \"boing\" (known: pop, "},
        {{{"music", "polka"}}, "assets/sounds/bad.json: /fields/music: unknown music style"},
        {{{"preset", "pop"}, {"music", "hub"}}, "assets/sounds/bad.json: /fields/music: "},
        {nlohmann::json::object(), "assets/sounds/bad.json: /fields/preset: "},
        {{{"preset", "pop"}, {"pitch", 0}},
         "assets/sounds/bad.json: /fields/pitch: must be above 0"},
        {{{"preset", "pop"}, {"volume", 2}}, "assets/sounds/bad.json: /fields/volume: "},
        {{{"preset", "pop"}, {"duration", -1}}, "assets/sounds/bad.json: /fields/duration: "},
        {{{"preset", 3}}, "assets/sounds/bad.json: /fields/preset: expected a string"},
        {{{"preset", "pop"}, {"loudness", 1}}, "assets/sounds/bad.json: /fields: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        SoundClip clip;
        try {
            Load(clip, "assets/sounds/bad.json", c.fields);
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        EXPECT_TRUE(clip.samples().empty());
    }
}

} // namespace
} // namespace pa
