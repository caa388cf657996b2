#pragma once
// The star rating of one scene: earns up to three stars while the hole collects power, keeps
// the best result per level in the saved table ("StarData") and answers the menus' look-ups.
// Everything it saves does nothing while the star system is switched off.

#include <array>

#include "engine/core/Signal.h"
#include "game/stars/StarRules.h"

namespace sh::game {

class StarSystem {
public:
    static constexpr const char* KEY_STAR_DATA = "StarData";
    static constexpr const char* KEY_STAR_ENABLED = "StarEnabled";

    struct Setup {
        bool active = false;                        // is_star_system_active
        std::array<int, 3> percents{30, 60, 100};   // star_system_percent_1..3
        int maxUnlockedLevel = 0;                    // LevelManager.GetMaxUnlockedLevel(), 0 on level 0
        int levelInPlay = 0;                         // LevelManager.level
        bool isBonusLevel = false;
    };

    std::array<int, 3> percentForStars{30, 60, 100};
    // The starting table (scene content); replaced by the saved one.
    stars::LevelStars levelStars{{stars::StarInfo{}}};

    // Raised with the new count each time a star is earned (the progress bar lights it).
    Signal<int> onStarEarned;
    // Raised after the table grew, so the island map re-checks its locks.
    Signal<> onTableGrew;

    void Init(const Setup& setup);
    bool IsActive() const { return active_; }
    bool IsInitialised() const { return isInitialised_; }
    // True when the bar's stars are hidden (stars off, or a bonus level).
    bool StarsHidden() const { return !active_ || isBonusLevel_; }

    // After each addition to the hole's power; nothing on a bonus level or with stars off.
    void OnPowerAdded(float totalPower, float powerRequired);
    void UpdateStars(int count);

    int GetStarPercent(int starIndex) const;
    int GetCollectedStars() const { return currentStarsEarned_; }
    bool HasImprovedScore() const;
    void SaveCurrentLevelStars();
    int GetCollectedStarsInLevel(int level) const { return stars::GetCollectedStarsInLevel(levelStars, level); }
    bool IsLevelUnlocked(int level) const { return stars::IsLevelUnlocked(levelStars, level); }
    void UnlockLevel(int level);
    int GetStarsRequiredForLevel(int level) const { return stars::GetStarsRequiredForLevel(levelStars, level); }
    int GetAllCollectedStars() const { return stars::GetAllCollectedStars(levelStars); }
    int GetPreviouslyOwnedStars() const { return previouslyEarnedStars_; }

    void SaveStarData() const;
    void LoadStarData();

private:
    void InitStarInfo(int maxUnlocked, int levelInPlay);

    int currentStarsEarned_ = 0;
    int currentLevel_ = -1;
    bool isInitialised_ = false;
    bool active_ = false;
    bool isBonusLevel_ = false;
    int previouslyEarnedStars_ = 0;
};

}  // namespace sh::game
