/*
 * Produces pseudo-random numbers from four 32-bit words of state, which every draw shifts along by
 * one. Floats and integer ranges are derived from the same raw draw, so a seed and an order of
 * calls fix the whole sequence. The Random functions forward to one shared generator.
 */
#include "engine/core/Random.h"

namespace sh {

void Rng::Seed(uint32_t seed) {
    // xorshift128 seeded through a linear congruential expansion of the seed.
    state_.s[0] = seed;
    state_.s[1] = state_.s[0] * 1812433253u + 1u;
    state_.s[2] = state_.s[1] * 1812433253u + 1u;
    state_.s[3] = state_.s[2] * 1812433253u + 1u;
    // An all-zero state would yield zero forever.
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

uint32_t Rng::NextU32() {
    uint32_t t = state_.s[0] ^ (state_.s[0] << 11);
    state_.s[0] = state_.s[1];
    state_.s[1] = state_.s[2];
    state_.s[2] = state_.s[3];
    state_.s[3] = state_.s[3] ^ (state_.s[3] >> 19) ^ t ^ (t >> 8);
    return state_.s[3];
}

// A float holds 23-bit integers exactly, so the largest draw gives exactly 1.
float Rng::Value() { return static_cast<float>(NextU32() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

int Rng::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits so a range across zero cannot overflow. Range(-2, 3) has span 5, and a
    // draw of 7 gives -2 + 2 = 0.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + NextU32() % span);
}

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

Rng& Random::Shared() {
    static Rng rng(0x5EED);
    return rng;
}
void Random::InitState(uint32_t seed) { Shared().Seed(seed); }
Rng::State Random::state() { return Shared().state(); }
void Random::SetState(const Rng::State& s) { Shared().SetState(s); }
float Random::value() { return Shared().Value(); }
int Random::Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }

}  // namespace sh
