#pragma once
// Building blocks of the synthesiser: buffers, a seeded noise source, oscillators,
// envelopes, filters and small helpers. Everything is plain arithmetic on doubles with
// fixed seeds, so the same build renders the same samples every run.

#include <cstdint>
#include <vector>

namespace sh::synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

size_t Samples(double seconds, int rate);
double MidiToHz(double note);

// xorshift32: small, fast and the same on every platform.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
    }

private:
    uint32_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square };

// A phase-accumulating oscillator; saw and square are band-limited (polyBLEP) so high
// notes do not alias into grit.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0) : wave_(wave), phase_(phase) {}
    float Next(double hz, int rate, double phaseOffset = 0.0);

private:
    Wave wave_;
    double phase_;  // 0..1
};

// Attack then exponential decay; `decay` is the time to fall to about -60 dB.
float AttackDecay(double t, double attack, double decay);
// Attack, decay to sustain while the gate is held, release after it.
float Adsr(double t, double attack, double decay, double sustain, double gate, double release);
// Exponential glide from `from` to `to` Hz over `seconds`, holding `to` afterwards.
double Glide(double t, double from, double to, double seconds);

// State-variable filter (trapezoidal), stable under fast cutoff sweeps.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out Process(float x, double cutoffHz, double q, int rate);

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

class OnePole {
public:
    float Low(float x, double cutoffHz, int rate);
    float High(float x, double cutoffHz, int rate) { return x - Low(x, cutoffHz, rate); }

private:
    double z_ = 0.0;
};

float SoftClip(float x);
// Mixes `src` into `dst` from sample `offset`, growing `dst` when needed.
void MixInto(Buffer& dst, const Buffer& src, size_t offset, float gain = 1.0f);
// Same, but what runs past `loopLength` wraps to the start: a seamless loop.
void MixLooped(Buffer& dst, const Buffer& src, size_t offset, float gain, size_t loopLength);
float Peak(const Buffer& b);
void Normalize(Buffer& b, float peak);
void FadeOut(Buffer& b, double seconds, int rate);
// A feedback echo, handy for sparkle and space.
void Echo(Buffer& b, double delaySeconds, float feedback, float mix, int rate);

}  // namespace sh::synth
