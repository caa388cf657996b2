/*
 * Turns slot chances into running totals and picks a slot by comparing a random point with them.
 */
#include "game/fortunewheel/PickerWheelChance.h"

#include "engine/core/Log.h"

namespace sh::game {

std::vector<int> PickerWheelChance::CalculateWeightsAndIndices(std::vector<WheelPiece>& pieces) {
    std::vector<int> nonZero;
    accumulatedWeight = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        WheelPiece& p = pieces[i];
        // Chances 10, 0 and 30 give totals 10, 10 and 40, and the returned indices are 0 and 2.
        accumulatedWeight += p.Chance;
        p.weight = accumulatedWeight;
        p.Index = static_cast<int>(i);
        if (p.Chance > 0) nonZero.push_back(static_cast<int>(i));
    }
    if (nonZero.empty()) Log::Error("You can't set all pieces chance to zero");
    return nonZero;
}

int PickerWheelChance::GetRandomPieceIndex(const std::vector<WheelPiece>& pieces) {
    // With those totals a uniform 0.5 gives r = 20, which lands on slot 2.
    const double r = Uniform() * accumulatedWeight;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].weight >= r) return static_cast<int>(i);
    return 0;
}

double PickerWheelChance::Uniform() {
    // Dividing by 2^32 keeps the result under 1.
    return static_cast<double>(rng_.NextU32()) / 4294967296.0;
}

int PickerWheelChance::Below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(Uniform() * n);
}

}  // namespace sh::game
