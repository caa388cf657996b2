#pragma once
// Seedable pseudo-random numbers. `Random` is the shared generator every system draws
// from (its state can be saved and put back, so a system can draw a reproducible
// sequence without disturbing the rest); `Rng` is an independent instance.

#include <cstdint>

namespace sh {

class Rng {
public:
    struct State {
        uint32_t s[4];
        bool operator==(const State&) const = default;
    };
    explicit Rng(uint32_t seed = 0x5EED) { Seed(seed); }
    void Seed(uint32_t seed);
    State state() const { return state_; }
    void SetState(const State& s) { state_ = s; }

    uint32_t NextU32();
    // In [0, 1].
    float Value();
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max] (inclusive).
    float Range(float min, float max);

private:
    State state_{};
};

class Random {
public:
    static void InitState(uint32_t seed);
    static Rng::State state();
    static void SetState(const Rng::State& s);
    static float value();
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static Rng& Shared();
};

}  // namespace sh
