/*
 * Turns a music style and a seed into the samples of one loop, with one bar for each chord. Text
 * rhythms of 16 steps a bar say when a part sounds; the pad instead holds each chord for its whole
 * bar. Pad, bass, melody and drums in turn add timed layers to a shared score, which is then
 * synthesised into one buffer and normalised. The seed drives the melody's choices and also enters
 * the seed of each synthesised layer together with the layer's place in the score, so the order of
 * the parts matters.
 */
#include "engine/audio/MusicGenerator.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace pa {

namespace {

constexpr int kStepsPerBar = 16;
constexpr int kStepsPerBeat = 4;
constexpr int kLeadLowest = 5; // scale degrees of the melody's range, above the root
constexpr int kLeadHighest = 14;

// Xorshift generator: an equal seed repeats the same run of numbers.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_state(seed * 0x9E3779B9u ^ 0x6A09E667u) {
        // Zero would map to itself in every Next call, so the state must start non-zero.
        if (m_state == 0) m_state = 1;
    }
    std::uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Gives 0 to n - 1; n must be positive. The remainder is taken unsigned, as a signed one could
    // be negative.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t m_state;
};

float MidiToHz(int note) {
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

// Rounds down where plain division rounds towards zero: with b = 7, -1 gives -1 and -8 gives -2.
// DegreeNote relies on this to keep its scale index in range for negative degrees. b must be
// positive.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// MIDI note of a scale degree; degrees past the scale continue into the next octaves.
int DegreeNote(const MusicStyle& style, int degree) {
    const int n = static_cast<int>(style.scale.size());
    const int octave = FloorDiv(degree, n);
    return style.root + 12 * octave + style.scale[static_cast<std::size_t>(degree - octave * n)];
}

// A chord is every other degree from its root, in any octave: in a seven-note scale with chord 5,
// degree 9 has rel 4 and counts. Adding n keeps rel non-negative for degrees below the chord.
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
    // Repeats that run past the last bar are cut: a three-bar pattern over four chords plays bars
    // 1, 2, 3, 1.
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

// Any other character starts a note, which leaves a part free to give letters its own meaning, as
// the bass does.
bool IsOnset(char c) {
    return c != '-' && c != '.';
}

class Score {
public:
    Score(const MusicStyle& style, std::uint32_t seed)
        : m_seed(seed), m_stepSeconds(60.0f / style.tempo / kStepsPerBeat) {}

    // Sounds for 85% of its steps, leaving a gap before the next note: at tempo 120 a step is
    // 0.125 s, so four steps hold 0.425 s. Scaling both frequencies by one ratio keeps the voice's
    // glide the same interval at every pitch.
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
    // Adds to the layer's own start, unlike Note, so the layers of one drum sound keep their
    // offsets from each other.
    void Hit(SynthLayer hit, int step) {
        hit.start += static_cast<float>(step) * m_stepSeconds;
        m_notes.push_back(hit);
    }
    void Render(std::span<float> loop) const {
        // The index gives each layer a different seed, so repeated hits do not share one.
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
        // The root an octave down is the default; '5' takes the degree four above it, and 'O' the
        // root an octave higher.
        int note = DegreeNote(style, chord) - 12;
        if (c == '5') note = DegreeNote(style, chord + 4) - 12;
        if (c == 'O') note = DegreeNote(style, chord);
        score.Note(style.bassVoice, static_cast<int>(step), NoteSteps(loop, step), MidiToHz(note));
    }
}

void AddPad(const MusicStyle& style, Score& score) {
    if (style.padVoice.gain <= 0.0f) return;
    // Three tones at a third of the gain each add up to the gain of the pad voice.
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
    // Starts the line two degrees above the root's octave, degree 9 in a seven-note scale.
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
            // Seven times in ten the nearest chord tone, which may repeat the previous note, else
            // the second nearest. From degree 9 over chord 3 in a seven-note scale that is 10,
            // else 7.
            next = tones[dice.Below(10) < 7 || tones.size() < 2 ? 0 : 1];
        } else {
            static constexpr int kMoves[] = {-2, -1, -1, 1, 1, 2};
            next = previous + kMoves[dice.Below(6)];
            // Steps past either end are mirrored back into the range: 4 becomes 6 and 16 becomes
            // 12.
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
    const std::pair<const std::string*, const std::vector<SynthLayer>*> parts[] = {
        {&style.kick, &style.kickSound},
        {&style.snare, &style.snareSound},
        {&style.hat, &style.hatSound}};
    for (const auto& [pattern, sounds] : parts) {
        const std::string loop = Expand(*pattern, bars, "drum");
        for (std::size_t step = 0; step < loop.size(); ++step) {
            if (!IsOnset(loop[step])) continue;
            // Taken by value, so the drum gain scales a copy and the style stays unchanged.
            for (SynthLayer sound : *sounds) {
                sound.gain *= style.drumGain;
                score.Hit(sound, static_cast<int>(step));
            }
        }
    }
}

} // namespace

// Four beats a bar and one bar a chord: four chords at tempo 120 last 8 seconds.
double MusicGenerator::LoopSeconds(const MusicStyle& style) {
    return static_cast<double>(style.chords.size()) * 4.0 * 60.0 / style.tempo;
}

std::vector<float> MusicGenerator::Generate(const MusicStyle& style, std::uint32_t seed) {
    // Written as a negated comparison so that a NaN tempo is refused too.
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
    // Has to come last, since the level applies to the sum of all parts.
    Synth::Normalize(loop, style.level);
    return loop;
}

} // namespace pa
