/*
 * Synthesises single notes for the effects and the music. Each voice sizes a buffer for its note,
 * then runs one loop that derives the time from the sample index and shapes oscillators, noise and
 * filters with envelopes. The oscillators, noise sources and filters carry state from sample to
 * sample, so each has to be stepped once per sample and in order. They are local to the call, so
 * one note never affects the next. Pitched voices with a gate add their release time to the buffer
 * so that the tail is not cut.
 */
#include "tools/synth/Instruments.h"

#include <cmath>

namespace sh::synth {

Buffer Kick(int rate, float velocity, double startHz, double endHz, double decay) {
    Buffer out(Samples(decay + 0.05, rate));
    Oscillator body;
    Noise click(5);
    OnePole clickFilter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The fall from startHz to endHz takes 90 ms whatever the decay, so a longer kick rings on
        // at the low pitch.
        const double hz = Glide(t, startHz, endHz, 0.09);
        float v = body.Next(hz, rate) * AttackDecay(t, 0.002, decay);
        v += clickFilter.Low(click.Next(), 3000.0, rate) * AttackDecay(t, 0.0005, 0.012) * 0.6f;
        // Velocity is applied after the clipper, so a quiet kick has the same drive and colour as
        // a loud one.
        out[i] = SoftClip(v * 1.4f) * velocity;
    }
    return out;
}

Buffer Snare(int rate, float velocity, uint32_t seed) {
    Buffer out(Samples(0.3, rate));
    Oscillator tone1, tone2(Wave::Triangle);
    Noise noise(seed);
    Svf band;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float tone =
            (tone1.Next(Glide(t, 260.0, 185.0, 0.03), rate) * 0.6f + tone2.Next(330.0, rate) * 0.3f) *
            AttackDecay(t, 0.001, 0.11);
        // The noise decays over 0.22 s, twice as long as the tone, so the drum's pitch fades first
        // and leaves the rattle.
        const float n = band.Process(noise.Next(), 3200.0, 0.7, rate).band * AttackDecay(t, 0.001, 0.22);
        out[i] = (tone + n * 1.3f) * velocity;
    }
    return out;
}

Buffer HiHat(int rate, float velocity, bool open, uint32_t seed) {
    // Sets the buffer length as well as the envelope: an open hat takes 0.32 s and a closed one
    // 0.07 s.
    const double decay = open ? 0.3 : 0.05;
    Buffer out(Samples(decay + 0.02, rate));
    Noise noise(seed);
    Svf high;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float n = high.Process(noise.Next(), 7500.0, 0.8, rate).high;
        out[i] = n * AttackDecay(t, 0.0005, decay) * velocity * 0.7f;
    }
    return out;
}

Buffer Clap(int rate, float velocity, uint32_t seed) {
    Buffer out(Samples(0.35, rate));
    Noise noise(seed);
    Svf band;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Three quick slaps and a tail, as many hands never land at once.
        float env = 0.0f;
        // The slaps start at 0, 11 and 22 ms and overlap, since each decays over 20 ms. Taking the
        // maximum instead of the sum keeps the overlaps from growing louder than a single slap.
        for (int k = 0; k < 3; ++k) env = std::fmax(env, AttackDecay(t - k * 0.011, 0.0005, 0.02));
        env = std::fmax(env, 0.7f * AttackDecay(t - 0.033, 0.001, 0.25));
        out[i] = band.Process(noise.Next(), 1300.0, 1.2, rate).band * env * velocity * 1.6f;
    }
    return out;
}

Buffer Tom(int rate, double hz, float velocity) {
    Buffer out(Samples(0.5, rate));
    Oscillator body;
    Noise noise(71);
    OnePole lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch starts at 1.6 times the note and settles within 60 ms, so a 100 Hz tom begins
        // at 160 Hz.
        float v = body.Next(Glide(t, hz * 1.6, hz, 0.06), rate) * AttackDecay(t, 0.002, 0.4);
        v += lp.Low(noise.Next(), 1800.0, rate) * AttackDecay(t, 0.001, 0.05) * 0.4f;
        out[i] = SoftClip(v * 1.3f) * velocity;
    }
    return out;
}

Buffer Cymbal(int rate, float velocity, double seconds, uint32_t seed) {
    Buffer out(Samples(seconds, rate));
    Noise noise(seed);
    Svf high, shimmer;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Drawn once per sample because both filters must shape the same noise; a second Next()
        // would feed them different values.
        const float n = noise.Next();
        const float v = high.Process(n, 5000.0, 0.6, rate).high * 0.7f +
                        shimmer.Process(n, 9000.0, 3.0, rate).band * 0.5f;
        out[i] = v * AttackDecay(t, 0.002, seconds) * velocity * 0.6f;
    }
    return out;
}

// Grit raises the cutoff, the resonance and the drive together. At 0.6 the cutoff gains 360 Hz,
// the resonance is 1.7 and the clipper is driven 2.8 times; at 0 the clipper is skipped.
Buffer Bass(int rate, double hz, double gate, float velocity, float grit) {
    const double release = 0.06;
    Buffer out(Samples(gate + release + 0.02, rate));
    Oscillator saw(Wave::Saw), sub(Wave::Square), sine;
    Svf filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float env = Adsr(t, 0.004, 0.2, 0.7, gate, release);
        // The sweep has its own 0.25 s decay, so the brightness falls away even while the gate
        // holds the note.
        const double cutoff = 250.0 + 1400.0 * AttackDecay(t, 0.002, 0.25) + grit * 600.0;
        float raw = saw.Next(hz, rate) * 0.6f + sub.Next(hz * 0.5, rate) * 0.25f + sine.Next(hz, rate) * 0.5f;
        float v = filter.Process(raw, cutoff, 1.1 + grit, rate).low;
        if (grit > 0.0f) v = SoftClip(v * (1.0f + 3.0f * grit)) * 0.8f;
        out[i] = v * env * velocity;
    }
    return out;
}

Buffer Pluck(int rate, double hz, double gate, float velocity) {
    const double release = 0.25;
    Buffer out(Samples(gate + release, rate));
    Oscillator carrier, modulator;
    double mod = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The modulation index peaks near 2.6 at the attack and falls towards 0.4, which takes the
        // brightness away while the note still sounds.
        const double index = 0.4 + 2.2 * AttackDecay(t, 0.001, 0.25);
        mod = modulator.Next(hz * 2.0, rate) * index;
        const float env = Adsr(t, 0.003, 0.3, 0.45, gate, release);
        out[i] = carrier.Next(hz, rate, mod / kTwoPi) * env * velocity;
    }
    return out;
}

// There is no gate: seconds is the whole length. The modulation decays over 60% of it and the
// octave overtone over 40%, so the tail thins to the plain fundamental.
Buffer Bell(int rate, double hz, double seconds, float velocity, double ratio, double index) {
    Buffer out(Samples(seconds, rate));
    Oscillator carrier, modulator, overtone;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double depth = index * AttackDecay(t, 0.0, seconds * 0.6);
        const double mod = modulator.Next(hz * ratio, rate) * depth;
        float v = carrier.Next(hz, rate, mod / kTwoPi) * AttackDecay(t, 0.001, seconds);
        v += overtone.Next(hz * 2.0, rate) * AttackDecay(t, 0.001, seconds * 0.4) * 0.3f;
        out[i] = v * velocity;
    }
    return out;
}

// Plays three slightly detuned saws per note through one shared filter. The list must hold at
// least one frequency, because the level is divided by the number of saws.
Buffer Pad(int rate, const std::vector<double>& hz, double gate, float velocity, double cutoffHz) {
    const double release = 0.2;
    Buffer out(Samples(gate + release, rate));
    const double detune[] = {-0.006, 0.0, 0.007};
    std::vector<Oscillator> oscs;
    // The staggered start phases keep the saws from beginning in step, which would make a sharp
    // peak at the attack.
    for (size_t n = 0; n < hz.size() * 3; ++n) oscs.emplace_back(Wave::Saw, 0.13 * static_cast<double>(n));
    Svf filter;
    // Keeps the level about the same for any chord size: three notes make nine saws, each scaled
    // by 1/9.
    const float norm = 1.0f / static_cast<float>(hz.size() * 3);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        float raw = 0.0f;
        // n / 3 picks the note and n % 3 the detune, so saw 7 plays the third note at its exact
        // pitch.
        for (size_t n = 0; n < oscs.size(); ++n) raw += oscs[n].Next(hz[n / 3] * (1.0 + detune[n % 3]), rate);
        const float env = Adsr(t, 0.01, 0.25, 0.75, gate, release);
        out[i] = filter.Process(raw * norm, cutoffHz, 0.8, rate).low * env * velocity * 1.8f;
    }
    return out;
}

Buffer Brass(int rate, double hz, double gate, float velocity) {
    const double release = 0.15;
    Buffer out(Samples(gate + release, rate));
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.4), vib;
    Svf filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The vibrato is at most 0.4% and fades in over 0.3 s, so short stabs stay nearly straight
        // while held notes waver.
        const double wobble = 1.0 + 0.004 * vib.Next(5.5, rate) * std::fmin(1.0, t / 0.3);
        // The second saw runs 0.4% sharp, so the pair beats slowly: at 440 Hz it plays 441.76 Hz,
        // or about 1.8 beats per second.
        const float raw = a.Next(hz * wobble, rate) * 0.5f + b.Next(hz * 1.004 * wobble, rate) * 0.5f;
        const float env = Adsr(t, 0.025, 0.2, 0.8, gate, release);
        // Opens over 50 ms to nearly 3800 Hz, then settles towards 600 + 3200 * 0.6 = 2520 Hz as
        // the inner decay runs out.
        const double cutoff =
            600.0 + 3200.0 * std::fmin(1.0, t / 0.05) * (0.6 + 0.4 * AttackDecay(t, 0.0, 0.5));
        out[i] = filter.Process(raw, cutoff, 0.9, rate).low * env * velocity;
    }
    return out;
}

}  // namespace sh::synth
