#pragma once
// Which bonus layout each bonus level loads.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sh::game {

enum class Strategies { Loop = 0, UseLast = 1, UseDefault = 2 };

struct BonusLevelsConfiguration {
    std::vector<std::string> bonusLevelNames;
    Strategies exceedStrategy = Strategies::Loop;
    std::string defaultBonusLevelName;

    const std::vector<std::string>& BonusLevelNames() const { return bonusLevelNames; }
    Strategies ExceedStrategy() const { return exceedStrategy; }
    const std::string& DefaultBonusLevelName() const { return defaultBonusLevelName; }
    // None for a negative index; past the list by `exceedStrategy`. An empty list always
    // gives the default name (looping over nothing has no answer).
    std::optional<std::string> GetBonusLevelName(int bonusLevelIndex) const;
};

// The two sets the game ships: 0 = default, 1 = new shapes.
enum class BonusConfigurationId { Default = 0, NewShapes = 1 };
std::string_view BonusConfigurationPath(BonusConfigurationId id);  // "tables/bonus_default"

// A missing or unusable file is logged and replaced by every layout found in
// "Bonus Level Patterns", looped.
BonusLevelsConfiguration LoadBonusConfiguration(BonusConfigurationId id);
BonusLevelsConfiguration LoadBonusConfiguration(std::string_view resourcePath);
BonusLevelsConfiguration ParseBonusConfiguration(const std::string& text, std::string_view what);

}  // namespace sh::game
