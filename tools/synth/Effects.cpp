/*
 * Renders short game sounds in two ways: by computing samples in a loop from oscillators, noise
 * and filters, or by laying notes from the instrument voices onto a silent buffer at set times.
 * The buffer length is chosen first and leaves room for the last note's tail. Where a loop assigns
 * its samples instead of adding them, it has to run before notes are mixed on top, or it would
 * erase them. Echo, where used, follows the layers, and FadeOut comes last so that the ending
 * reaches silence.
 */
#include "tools/synth/Effects.h"

#include <cmath>

#include "tools/synth/Instruments.h"

namespace sh::synth {

namespace {

Buffer Silence(double seconds, int rate) {
    return Buffer(Samples(seconds, rate), 0.0f);
}

void At(Buffer& dst, const Buffer& src, double seconds, int rate, float gain = 1.0f) {
    MixInto(dst, src, Samples(seconds, rate), gain);
}

// A short wooden tick, the voice of clocks and the wheel.
Buffer Tick(int rate, double hz, double seconds) {
    Buffer out = Bell(rate, hz, seconds, 1.0f, 1.41, 1.2);
    Noise noise(91);
    Svf band;
    // The noise lasts only 6 ms and gives the strike, while the bell carries the pitch. The size
    // check covers a tick shorter than that burst.
    for (size_t i = 0; i < out.size() && i < Samples(0.006, rate); ++i)
        out[i] += band.Process(noise.Next(), hz * 1.5, 1.0, rate).band * 0.6f;
    return out;
}

}  // namespace

// Pitch, length and low end all follow the clamped weight. Weight 4 gives a base of 440 Hz and a
// length of 0.26 s with no heavy layers; weight 12 gives 110 Hz, 0.46 s and the heavy layers at
// full level.
Buffer SwallowPop(int rate, int weight) {
    const double w = weight < 0 ? 0.0 : (weight > 12 ? 12.0 : weight);
    const double base = 880.0 * std::pow(2.0, -w / 4.0);  // three octaves from lightest to heaviest
    const double length = 0.16 + 0.025 * w;
    // Zero up to weight 5, then a ramp: 6 gives 1/7 and 12 gives 1, so the sub and gulp layers
    // come in gradually instead of switching on.
    const float heavy = static_cast<float>(w > 5.0 ? (w - 5.0) / 7.0 : 0.0);
    Buffer out = Silence(length + 0.03, rate);
    Oscillator body, harmonic, sub;
    Noise noise(static_cast<uint32_t>(101 + weight));
    OnePole gulp, round;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Up into the note like a bubble bursting, then sagging as it falls away.
        const double hz =
            t < 0.012 ? Glide(t, base * 0.6, base, 0.012) : Glide(t - 0.012, base, base * 0.72, length);
        float v = body.Next(hz, rate) * AttackDecay(t, 0.003, length);
        v += harmonic.Next(hz * 2.0, rate) * AttackDecay(t, 0.002, length * 0.35) * 0.22f;
        v += sub.Next(hz * 0.5, rate) * AttackDecay(t, 0.006, length * 0.8) * 0.45f * heavy;
        v += gulp.Low(noise.Next(), 500.0, rate) * AttackDecay(t, 0.002, 0.08) * 0.8f * heavy;
        // The cutoff follows the base note, 4400 Hz at weight 0 and 550 Hz at weight 12, so heavy
        // pops are duller as well as lower.
        out[i] = round.Low(v, base * 5.0, rate);
    }
    return out;
}

Buffer SwallowThud(int rate) {
    Buffer out = Kick(rate, 1.0f, 110.0, 38.0, 0.55);
    Noise noise(131);
    OnePole rumble;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Added to the kick already in the buffer, which this decay makes 0.6 s long. The 10 ms
        // attack keeps the rumble out of the kick's first instant.
        out[i] += rumble.Low(noise.Next(), 250.0, rate) * AttackDecay(t, 0.01, 0.45) * 1.5f;
    }
    return out;
}

Buffer BonusCollect(int rate) {
    Buffer out = Silence(0.9, rate);
    const double notes[] = {84, 88, 91, 96};
    // A rising major arpeggio, one bell every 50 ms. The last starts at 0.15 s and ends at 0.6 s,
    // which leaves 0.3 s for the echo.
    for (int i = 0; i < 4; ++i) At(out, Bell(rate, MidiToHz(notes[i]), 0.45, 0.8f), 0.05 * i, rate);
    Noise noise(151);
    Svf high;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The hiss envelope is timed from 0.05 s, when the second bell enters; earlier samples
        // pass it a negative time.
        out[i] +=
            high.Process(noise.Next(), 8000.0, 0.7, rate).high * AttackDecay(t - 0.05, 0.05, 0.35) * 0.12f;
    }
    Echo(out, 0.09, 0.3f, 0.35f, rate);
    FadeOut(out, 0.1, rate);
    return out;
}

Buffer Coin(int rate) {
    Buffer out = Silence(0.6, rate);
    // The modulator ratio of 2.0 replaces Bell's default 3.5, so the overtones stay in tune with
    // the note. The second bell enters at 0.07 s, before the first has ended.
    At(out, Bell(rate, MidiToHz(83), 0.12, 0.7f, 2.0, 1.4), 0.0, rate);
    At(out, Bell(rate, MidiToHz(88), 0.5, 1.0f, 2.0, 1.4), 0.07, rate);
    Echo(out, 0.06, 0.2f, 0.25f, rate);
    FadeOut(out, 0.08, rate);
    return out;
}

Buffer UpgradeTimer(int rate) {
    Buffer out = Silence(0.95, rate);
    At(out, Tick(rate, 1200.0, 0.07), 0.0, rate, 0.8f);
    At(out, Tick(rate, 900.0, 0.07), 0.12, rate, 0.8f);
    const double notes[] = {79, 84, 88};
    // The plucks start at 0.24, 0.31 and 0.38 s, and the bell below keeps the same 70 ms step by
    // landing at 0.45 s.
    for (int i = 0; i < 3; ++i) At(out, Pluck(rate, MidiToHz(notes[i]), 0.09, 0.8f), 0.24 + 0.07 * i, rate);
    At(out, Bell(rate, MidiToHz(91), 0.4, 0.5f), 0.45, rate);
    FadeOut(out, 0.1, rate);
    return out;
}

Buffer UpgradePower(int rate) {
    Buffer out = Silence(0.7, rate);
    Oscillator saw(Wave::Saw), square(Wave::Square);
    Svf filter;
    for (size_t i = 0; i < Samples(0.45, rate); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = Glide(t, 110.0, 440.0, 0.35);
        const float raw = saw.Next(hz, rate) * 0.6f + square.Next(hz * 2.0, rate) * 0.25f;
        const double cutoff = Glide(t, 400.0, 5000.0, 0.35);
        // Gate plus release is 0.43 s, so the envelope closes just inside the 0.45 s loop and the
        // sweep does not end in a step.
        out[i] = filter.Process(raw, cutoff, 1.4, rate).low * Adsr(t, 0.01, 0.2, 0.8, 0.35, 0.08);
    }
    At(out, Kick(rate, 0.7f, 180.0, 60.0, 0.25), 0.0, rate);
    // Enters as the sweep arrives at 440 Hz, two octaves above it.
    At(out, Bell(rate, MidiToHz(93), 0.3, 0.6f, 2.0, 1.5), 0.33, rate);
    FadeOut(out, 0.08, rate);
    return out;
}

Buffer UpgradeSize(int rate) {
    Buffer out = Silence(0.7, rate);
    Oscillator tri(Wave::Triangle), sine, vibrato;
    for (size_t i = 0; i < Samples(0.4, rate); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The vibrato depth grows with time, from nothing at the start to 3% at 0.35 s, so the
        // rise begins steady and ends wobbling.
        const double hz = Glide(t, 220.0, 660.0, 0.35) * (1.0 + 0.03 * vibrato.Next(9.0, rate) * t / 0.35);
        const float v = tri.Next(hz, rate) * 0.6f + sine.Next(hz, rate) * 0.5f;
        out[i] = v * Adsr(t, 0.02, 0.2, 0.8, 0.33, 0.05);
    }
    // The pop starts at 0.34 s, while the rising tone is in its release, so it sounds like the end
    // of the stretch.
    At(out, SwallowPop(rate, 1), 0.34, rate, 0.9f);
    FadeOut(out, 0.05, rate);
    return out;
}

Buffer PowerupTimer(int rate) {
    Buffer out = Silence(1.25, rate);
    const double ticks[] = {0.0, 0.14, 0.26, 0.36, 0.44, 0.5};
    // The gaps between ticks shrink from 0.14 s to 0.06 s, and the bells follow 0.06 s after the
    // last tick, so the run speeds up into them.
    for (int i = 0; i < 6; ++i) At(out, Tick(rate, i % 2 ? 950.0 : 1250.0, 0.06), ticks[i], rate, 0.7f);
    At(out, Bell(rate, MidiToHz(96), 0.65, 0.9f), 0.56, rate);
    At(out, Bell(rate, MidiToHz(84), 0.65, 0.5f), 0.56, rate);
    FadeOut(out, 0.1, rate);
    return out;
}

Buffer PowerupMagnet(int rate) {
    Buffer out = Silence(0.85, rate);
    Oscillator carrier, modulator, tremolo, whistle;
    Svf band;
    for (size_t i = 0; i < Samples(0.8, rate); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = Glide(t, 180.0, 360.0, 0.6);
        const double mod = modulator.Next(hz * 1.5, rate) * 3.0;
        // The modulation is an angle in radians; dividing by kTwoPi turns it into the fraction of
        // a cycle that the oscillator's phase offset takes.
        float v = carrier.Next(hz, rate, mod / kTwoPi);
        v = band.Process(v, 900.0, 0.9, rate).band * 1.6f;
        v *= 0.65f + 0.35f * tremolo.Next(14.0, rate);
        // Added after the filter and the tremolo, so the whistle climbs evenly over the pulsing
        // hum.
        v += whistle.Next(Glide(t, 600.0, 1800.0, 0.7), rate) * 0.18f;
        out[i] = v * Adsr(t, 0.05, 0.3, 0.8, 0.6, 0.1);
    }
    FadeOut(out, 0.05, rate);
    return out;
}

Buffer Unlock(int rate) {
    Buffer out = Silence(1.7, rate);
    const double notes[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) At(out, Brass(rate, MidiToHz(notes[i]), 0.1, 0.8f), 0.12 * i, rate);
    // The three short notes are 0.12 s apart, and the long top note takes the next step at 0.36 s,
    // together with the chord, cymbal and kick.
    At(out, Brass(rate, MidiToHz(79), 0.7, 1.0f), 0.36, rate);
    At(out, Pad(rate, {MidiToHz(60), MidiToHz(64), MidiToHz(67)}, 0.7, 0.6f, 2200.0), 0.36, rate);
    At(out, Cymbal(rate, 0.6f, 1.2), 0.36, rate);
    At(out, Kick(rate, 0.6f), 0.36, rate);
    FadeOut(out, 0.15, rate);
    return out;
}

Buffer Success(int rate) {
    Buffer out = Silence(1.85, rate);
    const double notes[] = {76, 79, 84, 88};
    for (int i = 0; i < 4; ++i) {
        At(out, Pluck(rate, MidiToHz(notes[i]), 0.1, 0.8f), 0.11 * i, rate);
        At(out, Bell(rate, MidiToHz(notes[i] + 12), 0.3, 0.2f), 0.11 * i, rate);
    }
    // The run's next step would fall at 0.44 s; waiting until 0.5 s sets the closing chord
    // slightly apart.
    At(out, Pluck(rate, MidiToHz(91), 0.6, 1.0f), 0.5, rate);
    At(out, Bell(rate, MidiToHz(103), 0.9, 0.25f), 0.5, rate);
    At(out, Bass(rate, MidiToHz(48), 0.6, 0.8f), 0.5, rate);
    At(out, Pad(rate, {MidiToHz(64), MidiToHz(67), MidiToHz(72)}, 0.8, 0.5f, 2500.0), 0.5, rate);
    At(out, Cymbal(rate, 0.35f, 1.0), 0.5, rate);
    FadeOut(out, 0.15, rate);
    return out;
}

Buffer SizeUp(int rate) {
    Buffer out = Silence(0.95, rate);
    Noise noise(171);
    Svf band;
    Oscillator rise;
    for (size_t i = 0; i < Samples(0.8, rate); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The slow 0.45 s attack makes the sound swell, and the bell at 0.5 s marks the moment the
        // gate closes.
        const float swell = Adsr(t, 0.45, 0.1, 0.9, 0.5, 0.12);
        const float air = band.Process(noise.Next(), Glide(t, 300.0, 5000.0, 0.6), 2.5, rate).band * 1.8f;
        const float tone = rise.Next(Glide(t, 200.0, 800.0, 0.55), rate) * 0.25f;
        out[i] = (air + tone) * swell;
    }
    At(out, Bell(rate, MidiToHz(96), 0.35, 0.4f), 0.5, rate);
    FadeOut(out, 0.1, rate);
    return out;
}

Buffer UiClick(int rate) {
    Buffer out = Silence(0.06, rate);
    Oscillator tone;
    Noise noise(191);
    Svf high;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The hiss decays in 6 ms against 30 ms for the tone, so it only sharpens the front of the
        // click.
        out[i] = tone.Next(Glide(t, 2000.0, 1500.0, 0.02), rate) * AttackDecay(t, 0.001, 0.03) +
                 high.Process(noise.Next(), 4000.0, 0.7, rate).high * AttackDecay(t, 0.0005, 0.006) * 0.5f;
    }
    FadeOut(out, 0.01, rate);
    return out;
}

Buffer WheelTick(int rate) {
    Buffer out = Tick(rate, 2500.0, 0.035);
    // Extends the 35 ms tick with 10 ms of silence.
    out.resize(Samples(0.045, rate), 0.0f);
    FadeOut(out, 0.008, rate);
    return out;
}

}  // namespace sh::synth
