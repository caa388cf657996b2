#pragma once
// The wheel's weighted draw: running totals of the slots' chances, and a draw that picks the
// first slot whose total reaches a uniform point under the grand total. It has its own
// generator, seeded once, so the wheel's draws never move the game's own random sequence.

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "game/fortunewheel/WheelConfiguration.h"

namespace sh::game {

class PickerWheelChance {
public:
    explicit PickerWheelChance(uint32_t seed = 0x57EE1u) : rng_(seed) {}

    double accumulatedWeight = 0;

    // Stores each slot's running total and index; returns the indices of the slots with a
    // chance above 0 (logs when there are none: every draw then yields slot 0).
    std::vector<int> CalculateWeightsAndIndices(std::vector<WheelPiece>& pieces);
    // r = uniform [0, 1) x total; the first slot whose running total is >= r; 0 if none.
    int GetRandomPieceIndex(const std::vector<WheelPiece>& pieces);

    // Uniform in [0, 1).
    double Uniform();
    // Uniform integer in [0, n); 0 when n <= 0.
    int Below(int n);

    void Reseed(uint32_t seed) { rng_.Seed(seed); }

private:
    Rng rng_;
};

}  // namespace sh::game
