#pragma once
// Resource folders of the level layouts, spelled exactly as the level sequence loads them.

#include <string>
#include <string_view>

namespace sh::game {

inline constexpr std::string_view kLevelPatterns = "levelPatterns";
inline constexpr std::string_view kLevelPatternsSlide = "LevelPatternsSlide";
inline constexpr std::string_view kLevelPatternsSlower = "levelPatterns Slower";
inline constexpr std::string_view kLevelPatternsNewItemsSizes = "LevelPatternsNewItemsSizes";
inline constexpr std::string_view kLevelPatternsShapes = "levelPatterns Shapes";
inline constexpr std::string_view kBonusLevelPatterns = "Bonus Level Patterns";

// "levelPatterns/Level_7" for (kLevelPatterns, 7).
inline std::string LevelLayoutPath(std::string_view folder, int patternIndex) {
    return std::string(folder) + "/Level_" + std::to_string(patternIndex);
}
inline std::string BonusLayoutPath(std::string_view bonusLevelName) {
    return std::string(kBonusLevelPatterns) + "/" + std::string(bonusLevelName);
}

}  // namespace sh::game
