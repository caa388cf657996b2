/*
 * Composes two loops by scheduling notes on sequences and mixing them down. Within a piece the
 * sequences share rate, tempo and beat count, so their buffers have the same length and line up
 * sample for sample. Parts are kept on separate sequences so that ducking, echo and mix level can
 * apply to one group alone. Those effects work on audio already rendered, so they have to follow
 * the last note added to their sequence and precede Master. Beats are counted from 0, four to a
 * bar.
 */
#include "tools/synth/Music.h"

#include "tools/synth/Instruments.h"
#include "tools/synth/Sequencer.h"

namespace sh::synth {

namespace {

// The bass is held apart from the voicing so that the upper notes can be inverted to stay close
// together. The G chord, for instance, has 43 below but 59, 62, 67 above, a small move from the C
// chord's 60, 64, 67.
struct Chord {
    double bass;                  // midi
    std::vector<double> voicing;  // midi
};

std::vector<double> Hz(const std::vector<double>& midi) {
    std::vector<double> out;
    for (double m : midi) out.push_back(MidiToHz(m));
    return out;
}

// Combines buses, tames the peaks gently and leaves headroom.
Buffer Master(std::vector<std::pair<const Buffer*, float>> buses, size_t length) {
    // The buses are only borrowed, so their sequences must outlive the call. A bus shorter than
    // the loop simply adds nothing past its end.
    Buffer out(length, 0.0f);
    for (auto& [bus, gain] : buses)
        for (size_t i = 0; i < length && i < bus->size(); ++i) out[i] += (*bus)[i] * gain;
    // The peak is set to 1.2 ahead of the clipper, so the loudest moments are always rounded by
    // the same amount however hot the summed buses were.
    Normalize(out, 1.2f);
    for (float& v : out) v = SoftClip(v);
    return out;
}

}  // namespace

Buffer GameplayMusic(int rate) {
    constexpr double kBpm = 128.0;
    constexpr int kBars = 16;
    Sequence drums(rate, kBpm, kBars * 4), music(rate, kBpm, kBars * 4), lead(rate, kBpm, kBars * 4);

    // The drum voices ignore the pitch and gate they are given, which is why their events can
    // carry a MIDI note of 0.
    auto kick = [rate](double, double, float v) { return Kick(rate, v); };
    auto clap = [rate](double, double, float v) { return Clap(rate, v); };
    auto hat = [rate](double, double, float v) { return HiHat(rate, v, false); };
    auto openHat = [rate](double, double, float v) { return HiHat(rate, v, true, 29); };
    auto bass = [rate](double hz, double gate, float v) { return Bass(rate, hz, gate, v); };
    auto pluck = [rate](double hz, double gate, float v) { return Pluck(rate, hz, gate, v); };

    // Sixteen steps of a quarter beat fill one bar, so the repeat count is a number of bars.
    drums.Steps(kick, "X...x...X...x...", 0.25, 0, 1.0f, 0.0, kBars);
    drums.Steps(clap, "....X.......X...", 0.25, 0, 0.55f, 0.0, kBars);
    drums.Steps(hat, "..x...x...x...x.", 0.25, 0, 0.5f, 0.0, kBars / 2);
    // The busier hat pattern starts at beat 32, where the eight bars of the plain one end.
    drums.Steps(hat, "o.x.o.x.o.x.o.xo", 0.25, 0, 0.5f, 32.0, kBars / 2);
    drums.Steps(openHat, "..............x.", 0.25, 0, 0.35f, 4.0, kBars / 2);
    drums.Add([rate](double, double, float v) { return Cymbal(rate, v, 1.6); }, NoteEvent{0, 4, 0, 0.5f});
    drums.Add([rate](double, double, float v) { return Cymbal(rate, v, 1.6); }, NoteEvent{32, 4, 0, 0.5f});

    // I V vi IV, two bars each, twice.
    const Chord chords[] = {{48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}};
    std::vector<double> kicks;
    // One entry per beat, matching the kick pattern, which hits steps 0, 4, 8 and 12. If that
    // pattern changes, this list must follow or the ducking will miss the kicks.
    for (int beat = 0; beat < kBars * 4; ++beat) kicks.push_back(beat);
    for (int block = 0; block < kBars / 2; ++block) {
        // Each block is 8 beats, so the four chords come round twice: block 5 starts at beat 40 on
        // the second chord.
        const Chord& chord = chords[block % 4];
        const double start = block * 8.0;
        // Pad takes its notes from the captured chord, so the event's pitch is unused. Capturing
        // by reference works because Add calls the voice before it returns. The 3.8-beat gate plus
        // the release runs slightly past the bar line and blends into the next chord.
        for (int bar = 0; bar < 2; ++bar)
            music.Add([rate, &chord](double, double gate,
                                     float v) { return Pad(rate, Hz(chord.voicing), gate, v, 1800.0); },
                      NoteEvent{start + bar * 4.0, 3.8, 0, 0.5f});
        for (int eighth = 0; eighth < 16; ++eighth) {
            if (eighth % 2 == 0) continue;  // offbeat bass bounces against the kick
            // The last offbeat of each bar jumps up an octave: with a bass of 48, eighths 7 and 15
            // play 60.
            const double note = chord.bass + (eighth == 7 || eighth == 15 ? 12 : 0);
            music.Add(bass, NoteEvent{start + eighth * 0.5, 0.4, note, 0.9f});
        }
        // First half: a quiet arpeggio; second half carries the tune instead.
        if (block < 4) {
            for (int step = 0; step < 16; ++step) {
                // A three-note cycle against accents every four steps puts each accent on a new
                // chord tone: steps 0, 4 and 8 take notes 0, 1 and 2.
                const double note = chord.voicing[static_cast<size_t>(step) % 3] + 12;
                lead.Add(pluck, NoteEvent{start + step * 0.5, 0.35, note, step % 4 == 0 ? 0.6f : 0.4f}, 0.6f);
            }
        }
    }
    // Dips the chords and bass to 55% on each kick. The drums and lead are on other sequences and
    // keep their level.
    Sequence::Duck(music.Mix(), music, kicks, 0.45f, 0.09);

    // Each row is an 8-beat phrase of {beat within the phrase, MIDI note}. A note of -1 ends a row
    // early; the last row uses all ten places and needs no end mark.
    const double tune[4][10][2] = {
        {{0, 76}, {1, 79}, {1.5, 81}, {2, 79}, {3, 76}, {3.5, 74}, {4, 72}, {6, 74}, {6.5, 76}, {8, -1}},
        {{0, 74}, {1, 79}, {1.5, 81}, {2, 83}, {3, 81}, {3.5, 79}, {4, 74}, {6, 71}, {6.5, 74}, {8, -1}},
        {{0, 84}, {1, 83}, {1.5, 81}, {2, 76}, {3, 81}, {3.5, 83}, {4, 84}, {6, 83}, {6.5, 81}, {8, -1}},
        {{0, 81}, {1, 79}, {1.5, 77}, {2, 72}, {3, 77}, {3.5, 79}, {4, 81}, {5, 79}, {6, 76}, {7, 74}},
    };
    for (int phrase = 0; phrase < 4; ++phrase) {
        const double start = 32.0 + phrase * 8.0;
        for (int n = 0; n < 10; ++n) {
            if (tune[phrase][n][1] < 0) break;
            // A note lasts until the next one starts, or until beat 8 if it is the last, less 10%
            // for a gap. In the first phrase the note at beat 4 runs to beat 6 and gets 1.8 beats;
            // the one at 6.5 gets 1.35.
            const double next = (n + 1 < 10 && tune[phrase][n + 1][1] >= 0) ? tune[phrase][n + 1][0] : 8.0;
            const double length = (next - tune[phrase][n][0]) * 0.9;
            lead.Add(pluck, NoteEvent{start + tune[phrase][n][0], length, tune[phrase][n][1], 0.85f});
        }
    }
    // The delay is three quarters of a beat, about 0.35 s, so the repeats fall on the sixteenth
    // grid between the eighth notes.
    Echo(lead.Mix(), 60.0 / kBpm * 0.75, 0.25f, 0.3f, rate);

    return Master({{&drums.Mix(), 0.9f}, {&music.Mix(), 0.55f}, {&lead.Mix(), 0.45f}}, drums.LoopSamples());
}

Buffer BossMusic(int rate) {
    constexpr double kBpm = 96.0;
    constexpr int kBars = 8;
    Sequence drums(rate, kBpm, kBars * 4), music(rate, kBpm, kBars * 4);

    auto kick = [rate](double, double, float v) { return Kick(rate, v, 130.0, 42.0, 0.55); };
    auto snare = [rate](double, double, float v) { return Snare(rate, v); };
    auto clap = [rate](double, double, float v) { return Clap(rate, v, 43); };
    auto hat = [rate](double, double, float v) { return HiHat(rate, v, false, 31); };
    auto tom = [rate](double hz, double, float v) { return Tom(rate, hz, v); };
    auto bass = [rate](double hz, double gate, float v) { return Bass(rate, hz, gate, v, 0.6f); };
    auto brass = [rate](double hz, double gate, float v) { return Brass(rate, hz, gate, v); };

    drums.Steps(kick, "X..x..X.X..x....", 0.25, 0, 1.0f, 0.0, kBars);
    drums.Steps(snare, "....X.......X...", 0.25, 0, 0.8f, 0.0, kBars);
    // Hits the same steps as the snare at a lower level, thickening it instead of adding a beat.
    drums.Steps(clap, "....x.......x...", 0.25, 0, 0.35f, 0.0, kBars);
    drums.Steps(hat, "xoxoxoxoxoxoxoxo", 0.25, 0, 0.45f, 0.0, kBars);
    // Tom fills close every fourth bar.
    for (double barStart : {12.0, 28.0}) {
        const double toms[] = {55, 55, 50, 50, 45, 45, 40, 40};
        // Eight sixteenths fill the last two beats of the bar. The fills run from beats 14 to 16
        // and 30 to 32, so each leads into a cymbal, the second one through the loop point.
        for (int i = 0; i < 8; ++i) drums.Add(tom, NoteEvent{barStart + 2.0 + i * 0.25, 0.25, toms[i], 0.9f});
    }
    drums.Add([rate](double, double, float v) { return Cymbal(rate, v, 2.0); }, NoteEvent{0, 4, 0, 0.7f});
    drums.Add([rate](double, double, float v) { return Cymbal(rate, v, 2.0); }, NoteEvent{16, 4, 0, 0.7f});

    // i VI VII V, two bars each.
    const Chord chords[] = {{38, {62, 65, 69}}, {34, {58, 62, 65}}, {36, {60, 64, 67}}, {33, {61, 64, 69}}};
    const char* riff = "x.xx.x.xx.xx.x.x";
    for (int block = 0; block < 4; ++block) {
        const Chord& chord = chords[block];
        const double start = block * 8.0;
        for (int bar = 0; bar < 2; ++bar) {
            for (int step = 0; step < 16; ++step) {
                if (riff[step] != 'x') continue;
                const double note = chord.bass + (step == 14 ? 12 : 0);
                // The 0.2-beat gate is shorter than the quarter-beat step, which keeps
                // neighbouring notes distinct.
                music.Add(bass, NoteEvent{start + bar * 4.0 + step * 0.25, 0.2, note, 0.9f});
            }
        }
        // Short brass stabs on the one and the "and" of two.
        for (double at : {0.0, 1.5, 4.0, 5.5}) {
            // Brass plays one pitch per call, so each chord tone is its own event, an octave below
            // the voicing: 62 sounds as 50.
            for (double note : chord.voicing)
                music.Add(brass, NoteEvent{start + at, 0.35, note - 12, 0.5f}, 0.6f);
        }
    }
    // The second half adds a menacing brass line.
    const double line[][3] = {{16, 1.5, 74}, {17.5, 0.5, 77}, {18, 1, 76},   {19, 1, 74},
                              {20, 2, 70},   {22, 2, 72},     {24, 1.5, 72}, {25.5, 0.5, 76},
                              {26, 1, 74},   {27, 1, 72},     {28, 3, 73},   {31, 1, 69}};
    // Rows are {beat, length in beats, MIDI note}, with beats counted from the start of the loop.
    // The 0.9 factor separates notes that would otherwise touch.
    for (const auto& n : line) music.Add(brass, NoteEvent{n[0], n[1] * 0.9, n[2], 0.7f}, 0.7f);

    return Master({{&drums.Mix(), 1.0f}, {&music.Mix(), 0.5f}}, drums.LoopSamples());
}

}  // namespace sh::synth
