/*
 * Turns beat positions into sample positions and mixes rendered notes into a buffer one loop long.
 * Add renders at once and keeps only the audio, so a note cannot be moved or removed later. Steps
 * expands a text pattern into Add calls, and Duck reshapes a finished bus using a sequence's
 * timing.
 */
#include "tools/synth/Sequencer.h"

#include <cmath>

namespace sh::synth {

Sequence::Sequence(int rate, double bpm, int beatsPerLoop)
    : rate_(rate),
      bpm_(bpm),
      beats_(beatsPerLoop),
      loopSamples_(Samples(beatsPerLoop * 60.0 / bpm, rate)),
      mix_(loopSamples_, 0.0f) {}

// Positions wrap, so beat 66 of a 64-beat loop lands on beat 2.
size_t Sequence::SampleAt(double beat) const {
    return Samples(beat * SecondsPerBeat(), rate_) % loopSamples_;
}

// Velocity goes into the voice and may change its sound; gain only scales the finished note.
void Sequence::Add(const Voice& voice, const NoteEvent& note, float gain) {
    const Buffer rendered = voice(MidiToHz(note.midi), note.lengthBeats * SecondsPerBeat(), note.velocity);
    MixLooped(mix_, rendered, SampleAt(note.beat), gain, loopSamples_);
}

void Sequence::Add(const Voice& voice, const std::vector<NoteEvent>& notes, float gain) {
    for (const NoteEvent& note : notes) Add(voice, note, gain);
}

void Sequence::Steps(const Voice& voice, std::string_view pattern, double stepBeats, double midi, float gain,
                     double startBeat, int repeats) {
    for (int r = 0; r < repeats; ++r) {
        for (size_t i = 0; i < pattern.size(); ++i) {
            float velocity = 0.0f;
            switch (pattern[i]) {
                case 'X':
                    velocity = 1.0f;
                    break;
                case 'x':
                    velocity = 0.8f;
                    break;
                case 'o':
                    velocity = 0.45f;
                    break;
                default:
                    continue;
            }
            // Computed from the step index, so rests still take up time: repeat 2, step 4 of a
            // 16-step pattern at 0.25 beats falls at 9.0 beats after startBeat.
            const double beat = startBeat + (static_cast<double>(r) * pattern.size() + i) * stepBeats;
            Add(voice, NoteEvent{beat, stepBeats, midi, velocity}, gain);
        }
    }
}

void Sequence::Duck(Buffer& bus, const Sequence& timing, const std::vector<double>& beats, float depth,
                    double recoverSeconds) {
    const size_t n = timing.LoopSamples();
    if (bus.size() < n) bus.resize(n, 0.0f);
    Buffer gain(n, 1.0f);
    // After three time constants the dip has shrunk to 5% of its depth, so stopping there leaves
    // hardly any step.
    const size_t span = Samples(recoverSeconds * 3.0, timing.Rate());
    for (double beat : beats) {
        const size_t at = timing.SampleAt(beat);
        for (size_t i = 0; i < span; ++i) {
            const double t = static_cast<double>(i) / timing.Rate();
            const float g = 1.0f - depth * static_cast<float>(std::exp(-t / recoverSeconds));
            float& slot = gain[(at + i) % n];
            // Overlapping dips keep the lower gain instead of multiplying, so close beats never
            // duck deeper than depth. The wrapped index carries a late dip into the loop's start.
            slot = std::fmin(slot, g);
        }
    }
    for (size_t i = 0; i < n; ++i) bus[i] *= gain[i];
}

}  // namespace sh::synth
