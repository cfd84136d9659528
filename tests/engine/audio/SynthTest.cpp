/*
 * Measures the synthesiser's raw output rather than comparing it with stored samples. Single
 * layers are mixed into zeroed buffers owned by the test, and whole patches are rendered to fresh
 * vectors; crossing rate, RMS and peak then stand in for pitch, loudness and range. Most
 * single-layer tests use a tone with a nearly flat envelope, so that a reading reflects the
 * oscillator, sweep or filter and not the fade. The shipped effects serve as real-world patches,
 * and the envelope is checked on its own against worked values.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/Envelope.h"
#include "tests/support/ShippedSound.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

namespace pa {
namespace {

using Wave = SynthLayer::Wave;
using Filter = SynthLayer::Filter;

// Upward zero crossings per second over [from, to) of the samples.
double CrossingRate(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    // Scales the count to one second: 220 crossings in half a second give 440. One crossing more
    // or less in that window shifts the result by 2, so short windows need wider tolerances. The
    // range must not be empty.
    return crossings * static_cast<double>(Synth::kSampleRate) / static_cast<double>(to - from);
}

// Adds up in double so that many small squares are not lost to rounding. It needs at least one
// sample, as it divides by the size.
double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

SynthLayer Steady(Wave wave, float frequency, float seconds) {
    SynthLayer l;
    l.wave = wave;
    l.frequency = frequency;
    // In order: attack, decay, sustain level and release. The level reaches 1 within a millisecond
    // and stays there until the hold ends; the 1 ms release comes after the hold.
    l.envelope = {0.001f, 0.001f, 1.0f, 0.001f};
    l.hold = seconds;
    return l;
}

// Every sound effect the games ship and the shared library beside them.
const char* const kShippedEffects[] = {
    "data/sounds/Pop.json",        "data/sounds/Click.json",       "data/sounds/Tick.json",
    "data/sounds/Whoosh.json",     "data/sounds/Wrong.json",       "data/sounds/Coin.json",
    "data/sounds/Hit.json",        "data/sounds/Shoot.json",       "data/sounds/Step.json",
    "data/brick/sounds/Thud.json", "data/brick/sounds/Place.json", "data/brick/sounds/Win.json",
    "data/brick/sounds/Lose.json", "data/dotbattle/DotsClear.json"};

// Returns the patch by value, because the pointer to the loaded clip is only a temporary here.
SynthPatch Shipped(const char* file) {
    return test::LoadShippedClip(file)->patch;
}

TEST(SynthTest, EveryShippedPatchIsAudibleBoundedClickFreeAndOfItsOwnLength) {
    std::vector<std::vector<float>> rendered;
    for (const char* file : kShippedEffects) {
        SCOPED_TRACE(file);
        const SynthPatch shipped = Shipped(file);
        const SynthPatch* patch = &shipped;
        const std::vector<float> s = Synth::Render(*patch, 7);
        ASSERT_EQ(s.size(), Synth::SampleCount(patch->Length()));
        EXPECT_GT(s.size(), Synth::SampleCount(0.015));
        EXPECT_LT(s.size(), Synth::SampleCount(2.0));
        float peak = 0.0f;
        for (float v : s) {
            // Has to come before the peak is updated, since std::max would quietly skip a NaN.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_LE(peak, 1.0f);
        // Rendering must bring the loudest sample to the patch's level, however many layers are
        // mixed.
        EXPECT_NEAR(peak, patch->level, 1e-5f);
        EXPECT_GT(Rms(s), 0.02);
        // Starts from rest and dies away: no click at either end.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
        for (const std::vector<float>& other : rendered)
            EXPECT_NE(s, other);
        rendered.push_back(s);
    }
}

TEST(SynthTest, RenderingIsDeterministicAndTheSeedMovesOnlyTheNoise) {
    const SynthPatch whoosh = Shipped("data/sounds/Whoosh.json");
    EXPECT_EQ(Synth::Render(whoosh, 3), Synth::Render(whoosh, 3));
    EXPECT_NE(Synth::Render(whoosh, 3), Synth::Render(whoosh, 4));
    const SynthPatch tick = Shipped("data/sounds/Tick.json"); // tones only
    EXPECT_EQ(Synth::Render(tick, 3), Synth::Render(tick, 4));
}

TEST(SynthTest, OscillatorsSoundAtTheirFrequency) {
    struct Case {
        Wave wave;
        float frequency;
    } cases[] = {{Wave::Sine, 440.0f},    {Wave::Sine, 3000.0f},    {Wave::Square, 220.0f},
                 {Wave::Square, 1500.0f}, {Wave::Triangle, 330.0f}, {Wave::Saw, 880.0f},
                 {Wave::Saw, 110.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.wave) << " at " << c.frequency);
        // AddLayer adds to what the buffer holds, so it must start at zero. The release falls past
        // the end of this half-second buffer and is dropped, as wrapping is off.
        std::vector<float> s(Synth::SampleCount(0.5), 0.0f);
        Synth::AddLayer(Steady(c.wave, c.frequency, 0.5f), 1, s, false);
        EXPECT_NEAR(CrossingRate(s, 0, s.size()), c.frequency, c.frequency * 0.02 + 2.0);
        float peak = 0.0f;
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.9f);
        EXPECT_LT(peak, 1.2f); // band-limited edges overshoot a little, never wildly
    }
}

TEST(SynthTest, PitchSweepsGlideFromStartToEndFrequency) {
    SynthLayer l = Steady(Wave::Sine, 200.0f, 1.0f);
    l.frequencyEnd = 800.0f;
    std::vector<float> s(Synth::SampleCount(1.0), 0.0f);
    Synth::AddLayer(l, 1, s, false);
    const std::size_t tenth = s.size() / 10;
    // The bounds fit either shape of glide. A straight line from 200 to 800 averages 230 over the
    // first tenth and 770 over the last; a constant ratio gives about 214 and 746.
    EXPECT_NEAR(CrossingRate(s, 0, tenth), 230.0, 30.0);
    EXPECT_NEAR(CrossingRate(s, s.size() - tenth, s.size()), 760.0, 50.0);
}

TEST(SynthTest, FiltersPassTheirBandAndCutTheRest) {
    // Tones meant to be cut lie at least 16 times away from the cutoff, such as 8000 Hz against
    // 500, so the test does not depend on the exact slope near it.
    struct Case {
        Filter filter;
        float toneHz;
        float cutoff;
        bool passes;
    } cases[] = {
        {Filter::LowPass, 200.0f, 2000.0f, true},   {Filter::LowPass, 8000.0f, 500.0f, false},
        {Filter::HighPass, 8000.0f, 1000.0f, true}, {Filter::HighPass, 100.0f, 2000.0f, false},
        {Filter::BandPass, 1000.0f, 1000.0f, true}, {Filter::BandPass, 100.0f, 4000.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.filter) << " " << c.toneHz << " Hz");
        SynthLayer dry = Steady(Wave::Sine, c.toneHz, 0.3f);
        SynthLayer wet = dry;
        wet.filter = c.filter;
        wet.cutoff = c.cutoff;
        std::vector<float> a(Synth::SampleCount(0.3), 0.0f), b(a.size(), 0.0f);
        Synth::AddLayer(dry, 1, a, false);
        Synth::AddLayer(wet, 1, b, false);
        // Dividing by the unfiltered tone cancels the oscillator's own level and leaves the
        // filter's gain: about -3 dB at 0.7 and -20 dB at 0.1.
        const double ratio = Rms(b) / Rms(a);
        if (c.passes)
            EXPECT_GT(ratio, 0.7);
        else
            EXPECT_LT(ratio, 0.1);
    }
}

TEST(SynthTest, WrappedLayersFoldTheirTailOntoTheStart) {
    SynthLayer l = Steady(Wave::Saw, 310.0f, 0.08f);
    // The layer sounds from 0.07 s to 0.151 s, so about half of it passes the end. The
    // double-length buffer holds it whole, as the reference for the other two.
    l.start = 0.07f; // runs past the end of a 0.1 s buffer
    l.filter = Filter::LowPass;
    l.cutoff = 3000.0f;
    const std::size_t n = Synth::SampleCount(0.1);
    std::vector<float> wrapped(n, 0.0f), open(2 * n, 0.0f), cut(n, 0.0f);
    Synth::AddLayer(l, 5, wrapped, true);
    Synth::AddLayer(l, 5, open, false);
    Synth::AddLayer(l, 5, cut, false);
    for (std::size_t i = 0; i < n; ++i) {
        // Folding must equal adding the second half of the open render to the first. A filter
        // remembers past samples, so restarting it at the seam would break this.
        ASSERT_FLOAT_EQ(wrapped[i], open[i] + open[i + n]) << i;
        ASSERT_FLOAT_EQ(cut[i], open[i]) << i;
    }
    // The layer itself starts long after sample 100, so any sound there can only be the folded
    // tail. Without this, silence on both sides would pass the loop.
    EXPECT_GT(std::abs(wrapped[100]), 0.0f);
}

// The attack is a straight line, but decay and release follow the square of the time left. Halfway
// through the decay, at 0.2, the level is 0.5 + 0.5 * 0.25 = 0.625; halfway through the release,
// at 1.2, it is 0.5 * 0.25 = 0.125.
TEST(SynthTest, EnvelopeFollowsAttackDecaySustainRelease) {
    const Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        float t;
        float hold;
        float level;
    } cases[] = {
        {-0.1f, 1.0f, 0.0f},
        {0.0f, 1.0f, 0.0f},
        {0.05f, 1.0f, 0.5f},
        {0.1f, 1.0f, 1.0f},
        {0.2f, 1.0f, 0.625f},
        {0.3f, 1.0f, 0.5f},
        {0.9f, 1.0f, 0.5f},
        {1.2f, 1.0f, 0.125f},
        {1.4f, 1.0f, 0.0f},
        {9.0f, 1.0f, 0.0f},
        // Released during the attack: falls from where it had got to.
        {0.05f, 0.05f, 0.5f},
        {0.25f, 0.05f, 0.125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(e.Level(c.t, c.hold), c.level, 1e-5f) << "t=" << c.t << " hold=" << c.hold;
}

TEST(SynthTest, TransposeAndStretchReshapeAPatch) {
    SynthPatch p{{Steady(Wave::Sine, 300.0f, 0.4f)}, 0.8f};
    // Set before the two copies are derived, so both carry the late start and the length checks
    // cover it as well as the hold.
    p.layers[0].start = 0.1f;
    const SynthPatch up = p.Transposed(2.0f);
    const SynthPatch longer = p.Stretched(1.5f);
    EXPECT_FLOAT_EQ(up.layers[0].frequency, 600.0f);
    EXPECT_FLOAT_EQ(up.Length(), p.Length());
    EXPECT_FLOAT_EQ(longer.Length(), 1.5f * p.Length());
    const std::vector<float> s = Synth::Render(up, 1);
    // The window from 0.15 to 0.45 s lies inside the held part, clear of the silence before 0.1 s.
    // It spans about 180 cycles, each worth 3.3 Hz, so the tolerance allows an error of two.
    EXPECT_NEAR(CrossingRate(s, Synth::SampleCount(0.15), Synth::SampleCount(0.45)), 600.0, 8.0);
}

} // namespace
} // namespace pa
