#pragma once
// The wheel's layouts as data (content/fortunewheel/configurations.json): each layout is a
// list of 2 to 12 prize slots in clockwise order from the pointer, a background, and what a
// "super magnet or timer" slot turns into. A bad file or layout is logged and the built-in
// layout takes its place, so the wheel always has something to spin.

#include <string>
#include <string_view>
#include <vector>

#include "game/economy/RewardData.h"

namespace sh::game {

// One prize slot.
struct WheelPiece {
    std::string Icon;   // interface art name ("coin", "gem", "magnet", ...)
    std::string Label;  // shown over the amount; empty for none
    RewardType rewardType = RewardType::Coins;
    bool IsJackpot = false;
    int Amount = 0;        // for a skin prize, the skin's index
    float Chance = 100;    // relative weight
    int Index = 0;         // position on the wheel, set when the weights are computed
    double weight = 0;     // running total of the chances up to and including this slot
};

// What a SuperMagnetOrTimerPowerUp slot becomes.
struct WheelPieceOverrideData {
    std::string Icon;
    std::string Label;
    RewardType rewardType = RewardType::SuperMagnetPowerUp;
};

struct WheelConfiguration {
    std::string background;  // the wheel's colour scheme ("classic", "royal", ...)
    std::vector<WheelPiece> data;
    WheelPieceOverrideData superMagnetData{"magnet", "SUPER", RewardType::SuperMagnetPowerUp};
    WheelPieceOverrideData superTimerData{"timer", "SUPER", RewardType::SuperTimerPowerUp};
};

constexpr int kPiecesMin = 2;
constexpr int kPiecesMax = 12;

// The art name a slot of this kind shows when its layout names none.
std::string DefaultWheelIcon(RewardType type);

// The layout used when no file gives one: eight slots of coins, gems and power-ups.
WheelConfiguration BuiltInWheelConfiguration();

// Parses the layouts file. Each layout outside 2..12 slots, or missing, is reported and
// replaced by the built-in one (indices keep their meaning); a slot with an unknown kind is
// skipped, a negative chance or amount counts as 0. Never empty.
std::vector<WheelConfiguration> ParseWheelConfigurations(std::string_view text, std::string_view source);
// Reads "fortunewheel/configurations" from the content folder.
std::vector<WheelConfiguration> LoadWheelConfigurations();

}  // namespace sh::game
