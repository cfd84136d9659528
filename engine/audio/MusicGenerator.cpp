#include "engine/audio/MusicGenerator.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace pa {

namespace {

using Wave = SynthLayer::Wave;
using Filter = SynthLayer::Filter;

constexpr int kStepsPerBar = 16;
constexpr int kStepsPerBeat = 4;
constexpr int kLeadLowest = 5; // scale degrees of the melody's range, above the root
constexpr int kLeadHighest = 14;

class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_state(seed * 0x9E3779B9u ^ 0x6A09E667u) {
        if (m_state == 0) m_state = 1;
    }
    std::uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t m_state;
};

float MidiToHz(int note) {
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// MIDI note of a scale degree; degrees past the scale continue into the next octaves.
int DegreeNote(const MusicStyle& style, int degree) {
    const int n = static_cast<int>(style.scale.size());
    const int octave = FloorDiv(degree, n);
    return style.root + 12 * octave + style.scale[static_cast<std::size_t>(degree - octave * n)];
}

bool IsChordTone(const MusicStyle& style, int degree, int chord) {
    const int n = static_cast<int>(style.scale.size());
    const int rel = ((degree - chord) % n + n) % n;
    return rel == 0 || rel == 2 || rel == 4;
}

// One part's rhythm spread over the whole loop, so holds may run across bars and round the end.
std::string Expand(const std::string& pattern, int bars, const char* part) {
    if (pattern.empty()) return std::string(static_cast<std::size_t>(bars * kStepsPerBar), '.');
    if (pattern.size() % kStepsPerBar != 0)
        throw std::invalid_argument(std::string("music style: the ") + part +
                                    " rhythm must have 16 steps a bar, has " +
                                    std::to_string(pattern.size()));
    std::string out;
    while (out.size() < static_cast<std::size_t>(bars * kStepsPerBar))
        out += pattern;
    out.resize(static_cast<std::size_t>(bars * kStepsPerBar));
    return out;
}

// Steps a note started at `step` lasts: itself plus the holds after it, wrapping round the loop.
int NoteSteps(const std::string& loop, std::size_t step) {
    int steps = 1;
    for (std::size_t i = 1; i < loop.size() && loop[(step + i) % loop.size()] == '-'; ++i)
        ++steps;
    return steps;
}

bool IsOnset(char c) {
    return c != '-' && c != '.';
}

class Score {
public:
    Score(const MusicStyle& style, std::uint32_t seed)
        : m_seed(seed), m_stepSeconds(60.0f / style.tempo / kStepsPerBeat) {}

    void Note(const SynthLayer& voice, int step, int steps, float frequency, float gain = 1.0f) {
        SynthLayer note = voice;
        note.start = static_cast<float>(step) * m_stepSeconds;
        note.hold = std::max(0.01f, static_cast<float>(steps) * m_stepSeconds * 0.85f);
        const float ratio = frequency / voice.frequency;
        note.frequency = frequency;
        note.frequencyEnd = voice.frequencyEnd * ratio;
        note.gain *= gain;
        m_notes.push_back(note);
    }
    void Hit(SynthLayer hit, int step) {
        hit.start = static_cast<float>(step) * m_stepSeconds;
        m_notes.push_back(hit);
    }
    void Render(std::span<float> loop) const {
        for (std::size_t i = 0; i < m_notes.size(); ++i)
            Synth::AddLayer(m_notes[i], m_seed * 2654435761u + static_cast<std::uint32_t>(i), loop,
                            true);
    }

private:
    std::uint32_t m_seed;
    float m_stepSeconds;
    std::vector<SynthLayer> m_notes;
};

void AddBass(const MusicStyle& style, Score& score) {
    const int bars = static_cast<int>(style.chords.size());
    const std::string loop = Expand(style.bass, bars, "bass");
    for (std::size_t step = 0; step < loop.size(); ++step) {
        const char c = loop[step];
        if (!IsOnset(c)) continue;
        const int chord = style.chords[step / kStepsPerBar];
        int note = DegreeNote(style, chord) - 12;
        if (c == '5') note = DegreeNote(style, chord + 4) - 12;
        if (c == 'O') note = DegreeNote(style, chord);
        score.Note(style.bassVoice, static_cast<int>(step), NoteSteps(loop, step), MidiToHz(note));
    }
}

void AddPad(const MusicStyle& style, Score& score) {
    if (style.padVoice.gain <= 0.0f) return;
    for (std::size_t bar = 0; bar < style.chords.size(); ++bar)
        for (int tone : {0, 2, 4})
            score.Note(style.padVoice, static_cast<int>(bar) * kStepsPerBar, kStepsPerBar,
                       MidiToHz(DegreeNote(style, style.chords[bar] + tone)), 1.0f / 3.0f);
}

// The melody: chord tones on the beats, small steps along the scale between them, and the last
// note of the loop on a chord tone so that the phrase comes to rest before it starts again.
void AddLead(const MusicStyle& style, Score& score, Dice& dice) {
    const int bars = static_cast<int>(style.chords.size());
    const std::string loop = Expand(style.lead, bars, "lead");
    std::size_t lastOnset = loop.size();
    for (std::size_t step = 0; step < loop.size(); ++step)
        if (IsOnset(loop[step])) lastOnset = step;
    const int n = static_cast<int>(style.scale.size());
    int previous = n + 2;
    for (std::size_t step = 0; step < loop.size(); ++step) {
        if (!IsOnset(loop[step])) continue;
        const int chord = style.chords[step / kStepsPerBar];
        const bool strong = step % kStepsPerBeat == 0 || step == lastOnset;
        int next = previous;
        if (strong) {
            std::vector<int> tones;
            for (int d = kLeadLowest; d <= kLeadHighest; ++d)
                if (IsChordTone(style, d, chord)) tones.push_back(d);
            std::sort(tones.begin(), tones.end(), [previous](int a, int b) {
                return std::abs(a - previous) < std::abs(b - previous);
            });
            next = tones[dice.Below(10) < 7 || tones.size() < 2 ? 0 : 1];
        } else {
            static constexpr int kMoves[] = {-2, -1, -1, 1, 1, 2};
            next = previous + kMoves[dice.Below(6)];
            if (next < kLeadLowest) next = 2 * kLeadLowest - next;
            if (next > kLeadHighest) next = 2 * kLeadHighest - next;
        }
        previous = next;
        score.Note(style.leadVoice, static_cast<int>(step), NoteSteps(loop, step),
                   MidiToHz(DegreeNote(style, next)));
    }
}

void AddDrums(const MusicStyle& style, Score& score) {
    const int bars = static_cast<int>(style.chords.size());
    SynthLayer kick;
    kick.wave = Wave::Sine;
    kick.frequency = 150.0f;
    kick.frequencyEnd = 45.0f;
    kick.sweepShape = 0.4f;
    kick.envelope = {0.001f, 0.15f, 0.0f, 0.02f};
    kick.hold = 0.151f;
    kick.gain = 0.9f * style.drumGain;
    SynthLayer snare;
    snare.wave = Wave::Noise;
    snare.filter = Filter::BandPass;
    snare.cutoff = 1800.0f;
    snare.resonance = 0.8f;
    snare.envelope = {0.001f, 0.12f, 0.0f, 0.02f};
    snare.hold = 0.121f;
    snare.gain = 0.7f * style.drumGain;
    SynthLayer snareBody = kick;
    snareBody.wave = Wave::Triangle;
    snareBody.frequency = 200.0f;
    snareBody.frequencyEnd = 160.0f;
    snareBody.envelope = {0.001f, 0.06f, 0.0f, 0.01f};
    snareBody.hold = 0.061f;
    snareBody.gain = 0.3f * style.drumGain;
    SynthLayer hat;
    hat.wave = Wave::Noise;
    hat.filter = Filter::HighPass;
    hat.cutoff = 7000.0f;
    hat.envelope = {0.0005f, 0.03f, 0.0f, 0.01f};
    hat.hold = 0.0305f;
    hat.gain = 0.25f * style.drumGain;
    const std::pair<const std::string*, std::vector<SynthLayer>> parts[] = {
        {&style.kick, {kick}}, {&style.snare, {snare, snareBody}}, {&style.hat, {hat}}};
    for (const auto& [pattern, sounds] : parts) {
        const std::string loop = Expand(*pattern, bars, "drum");
        for (std::size_t step = 0; step < loop.size(); ++step)
            if (IsOnset(loop[step]))
                for (const SynthLayer& sound : sounds)
                    score.Hit(sound, static_cast<int>(step));
    }
}

SynthLayer Voice(Wave wave, Envelope envelope, float gain) {
    SynthLayer l;
    l.wave = wave;
    l.envelope = envelope;
    l.gain = gain;
    return l;
}

// Calm and bright for menus: a major key at an easy walking tempo, soft round tones, a pad.
MusicStyle Hub() {
    MusicStyle s;
    s.tempo = 100.0f;
    s.root = 60;
    s.scale = {0, 2, 4, 5, 7, 9, 11};
    s.chords = {0, 5, 3, 4};
    s.bass = "R-----..5-----..R-----..5---O-..";
    s.lead = "x-..x.x.x---..x.x.x.x---x---....";
    s.kick = "x.......x.......";
    s.hat = "....x.......x...";
    s.bassVoice = Voice(Wave::Triangle, {0.01f, 0.2f, 0.6f, 0.08f}, 0.9f);
    s.bassVoice.filter = Filter::LowPass;
    s.bassVoice.cutoff = 900.0f;
    s.leadVoice = Voice(Wave::Triangle, {0.01f, 0.15f, 0.5f, 0.12f}, 0.55f);
    s.leadVoice.vibratoRate = 5.0f;
    s.leadVoice.vibratoDepth = 0.12f;
    s.padVoice = Voice(Wave::Saw, {0.35f, 0.5f, 0.7f, 0.4f}, 0.35f);
    s.padVoice.filter = Filter::LowPass;
    s.padVoice.cutoff = 900.0f;
    s.drumGain = 0.35f;
    s.level = 0.6f;
    return s;
}

// Driving for play: a minor key, pumping octave bass, a bright square lead and a full kit.
MusicStyle Game() {
    MusicStyle s;
    s.tempo = 128.0f;
    s.root = 57;
    s.scale = {0, 2, 3, 5, 7, 8, 10};
    s.chords = {0, 5, 2, 6};
    s.bass = "R.R.O.R.R.R.O.R.";
    s.lead = "x.xx.x.xx.x.x-..x-x.x.xxx.x-x...";
    s.kick = "x...x...x...x...";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.bassVoice = Voice(Wave::Saw, {0.003f, 0.1f, 0.5f, 0.03f}, 0.8f);
    s.bassVoice.filter = Filter::LowPass;
    s.bassVoice.cutoff = 700.0f;
    s.bassVoice.resonance = 1.2f;
    s.leadVoice = Voice(Wave::Square, {0.003f, 0.08f, 0.45f, 0.05f}, 0.4f);
    s.leadVoice.duty = 0.25f;
    s.leadVoice.filter = Filter::LowPass;
    s.leadVoice.cutoff = 3500.0f;
    s.padVoice.gain = 0.0f;
    s.drumGain = 0.8f;
    s.level = 0.7f;
    return s;
}

const std::vector<std::pair<std::string, MusicStyle>>& Styles() {
    static const std::vector<std::pair<std::string, MusicStyle>> styles = {{"hub", Hub()},
                                                                           {"game", Game()}};
    return styles;
}

} // namespace

const MusicStyle* MusicGenerator::FindStyle(std::string_view name) {
    for (const auto& [styleName, style] : Styles())
        if (styleName == name) return &style;
    return nullptr;
}

const std::vector<std::string>& MusicGenerator::StyleNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Styles())
            out.push_back(entry.first);
        return out;
    }();
    return names;
}

double MusicGenerator::LoopSeconds(const MusicStyle& style) {
    return static_cast<double>(style.chords.size()) * 4.0 * 60.0 / style.tempo;
}

std::vector<float> MusicGenerator::Generate(const MusicStyle& style, std::uint32_t seed) {
    if (style.chords.empty() || style.scale.empty() || !(style.tempo > 0.0f))
        throw std::invalid_argument("music style: needs a tempo, a scale and at least one chord");
    std::vector<float> loop(Synth::SampleCount(LoopSeconds(style)), 0.0f);
    Dice dice(seed);
    Score score(style, seed);
    AddPad(style, score);
    AddBass(style, score);
    AddLead(style, score, dice);
    AddDrums(style, score);
    score.Render(loop);
    Synth::Normalize(loop, style.level);
    return loop;
}

} // namespace pa
