/*
 * Supplies the arithmetic for building sounds sample by sample: pitch, waveforms, envelopes,
 * filters, mixing and levels. Oscillators and filters carry state from one call to the next, so
 * each voice needs its own object, fed in time order. Envelopes and glides keep no state and
 * depend only on the time passed in. The buffer helpers work in place.
 */
#include "tools/synth/Dsp.h"

#include <cmath>

namespace sh::synth {

size_t Samples(double seconds, int rate) {
    return seconds > 0.0 ? static_cast<size_t>(std::llround(seconds * rate)) : 0;
}

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

namespace {
// Correction that rounds off a step at phase 0, within one sample on either side; dt is the phase
// advance per sample. At t = 0 it returns -1, which moves the saw from -1 to 0, the middle of its
// jump.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Oscillator::Next(double hz, int rate, double phaseOffset) {
    const double dt = hz / rate;
    double p = phase_ + phaseOffset;
    p -= std::floor(p);
    double v = 0.0;
    switch (wave_) {
        case Wave::Sine:
            v = std::sin(kTwoPi * p);
            break;
        case Wave::Triangle:
            v = 1.0 - 4.0 * std::fabs(p - 0.5);
            break;
        case Wave::Saw:
            v = 2.0 * p - 1.0 - PolyBlep(p, dt);
            break;
        case Wave::Square: {
            v = p < 0.5 ? 1.0 : -1.0;
            v += PolyBlep(p, dt);
            // The square also falls at phase 0.5; shifting by half a cycle brings that edge to 0,
            // where PolyBlep works.
            double q = p + 0.5;
            q -= std::floor(q);
            v -= PolyBlep(q, dt);
            break;
        }
    }
    // The offset is not stored, so modulating it never makes the pitch drift.
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(v);
}

float AttackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0f;
    if (attack > 0.0 && t < attack) return static_cast<float>(t / attack);
    // exp(-6.9) is about 0.001, or -60 dB, reached `decay` seconds after the attack.
    return static_cast<float>(std::exp(-6.9 * (t - attack) / decay));
}

float Adsr(double t, double attack, double decay, double sustain, double gate, double release) {
    if (t < 0.0) return 0.0f;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        const double d = (u - attack) / decay;
        return sustain + (1.0 - sustain) * std::exp(-5.0 * d);
    };
    if (t < gate) return static_cast<float>(held(t));
    // Release starts from the level actually reached, which avoids a jump. With an attack of 0.1
    // and a gate of 0.05 it starts at 0.5.
    const double atGate = held(gate);
    return static_cast<float>(atGate * std::exp(-6.9 * (t - gate) / release));
}

double Glide(double t, double from, double to, double seconds) {
    if (t >= seconds || seconds <= 0.0) return to;
    if (t <= 0.0) return from;
    // Both frequencies must be positive. Halfway from 400 to 100 Hz this gives 200.
    return from * std::pow(to / from, t / seconds);
}

Svf::Out Svf::Process(float x, double cutoffHz, double q, int rate) {
    const double nyquistSafe = 0.49 * rate;
    // The tangent below grows without bound at half the sample rate, so the cutoff stops just
    // short of it.
    if (cutoffHz > nyquistSafe) cutoffHz = nyquistSafe;
    if (cutoffHz < 10.0) cutoffHz = 10.0;
    const double g = std::tan(kPi * cutoffHz / rate);
    const double k = 1.0 / (q > 0.05 ? q : 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
}

float OnePole::Low(float x, double cutoffHz, int rate) {
    const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / rate);
    z_ += a * (x - z_);
    return static_cast<float>(z_);
}

float SoftClip(float x) {
    return static_cast<float>(std::tanh(static_cast<double>(x)));
}

void MixInto(Buffer& dst, const Buffer& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void MixLooped(Buffer& dst, const Buffer& src, size_t offset, float gain, size_t loopLength) {
    if (dst.size() < loopLength) dst.resize(loopLength, 0.0f);
    // loopLength must not be 0. With a loop of 100 and offset 90, sample 10 of `src` lands on 0.
    for (size_t i = 0; i < src.size(); ++i) dst[(offset + i) % loopLength] += src[i] * gain;
}

float Peak(const Buffer& b) {
    float peak = 0.0f;
    for (float v : b) peak = std::fmax(peak, std::fabs(v));
    return peak;
}

void Normalize(Buffer& b, float peak) {
    const float current = Peak(b);
    // A silent buffer stays as it is, since there is no peak to divide by.
    if (current <= 0.0f) return;
    const float scale = peak / current;
    for (float& v : b) v *= scale;
}

void FadeOut(Buffer& b, double seconds, int rate) {
    const size_t n = std::min(b.size(), Samples(seconds, rate));
    // Counts back from the end, so the last sample becomes exactly 0.
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Echo(Buffer& b, double delaySeconds, float feedback, float mix, int rate) {
    const size_t delay = Samples(delaySeconds, rate);
    if (delay == 0) return;
    Buffer wet(b.size(), 0.0f);
    // Each repeat feeds the next: a feedback of 0.5 gives 0.5, then 0.25. The buffer does not
    // grow, so later repeats are cut off.
    for (size_t i = delay; i < b.size(); ++i) wet[i] = (b[i - delay] + wet[i - delay]) * feedback;
    for (size_t i = 0; i < b.size(); ++i) b[i] += wet[i] * mix;
}

}  // namespace sh::synth
