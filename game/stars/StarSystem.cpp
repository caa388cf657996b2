/*
 * Holds the star state of one scene between the hole's power and the saved table. Init loads,
 * reconciles and saves the table and must run first; OnPowerAdded then turns power into star
 * counts and signals. The count stays out of the table until SaveCurrentLevelStars puts it there,
 * and SaveStarData writes the table out.
 */
#include "game/stars/StarSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/services/SaveManager.h"

namespace sh::game {

void StarSystem::Init(const Setup& setup) {
    // Set before InitStarInfo, whose load and save both do nothing while active_ is false.
    active_ = setup.active;
    isBonusLevel_ = setup.isBonusLevel;
    currentStarsEarned_ = 0;
    if (active_) {
        percentForStars = setup.percents;
        InitStarInfo(setup.maxUnlockedLevel, setup.levelInPlay);
        isInitialised_ = true;
    }
    // Written only when absent, and after InitStarInfo, which reads a missing key as stars having
    // been off.
    if (!SaveManager::KeyExists(KEY_STAR_ENABLED)) SaveManager::SaveBool(KEY_STAR_ENABLED, active_);
}

void StarSystem::InitStarInfo(int maxUnlocked, int levelInPlay) {
    LoadStarData();
    const bool starsWereOn = SaveManager::LoadBool(KEY_STAR_ENABLED, false);
    if (stars::ReconcileStarTable(levelStars, maxUnlocked, starsWereOn)) onTableGrew.Emit();
    // The level in play always has an entry: one beyond the highest unlocked (a replayed or a
    // jumped-to level) grows the table with fresh entries.
    const int level = std::max(0, levelInPlay);
    while (static_cast<int>(levelStars.starInfo.size()) <= level) {
        const int required = levelStars.starInfo.back().starsRequiredToPlayNextLevel + 1;
        levelStars.starInfo.push_back(stars::StarInfo{false, 0, required});
    }
    currentLevel_ = level;
    previouslyEarnedStars_ = levelStars.starInfo[static_cast<size_t>(level)].starsEarned;
    SaveStarData();
}

void StarSystem::OnPowerAdded(float totalPower, float powerRequired) {
    if (!active_ || isBonusLevel_) return;
    // A jump from 0 to 70% at thresholds 30, 60 and 100 gives 2, and listeners hear 1 and then 2.
    const int reached = stars::StarsForPower(totalPower, powerRequired, percentForStars, currentStarsEarned_);
    // Each star in turn, so one large addition lights them one after another.
    for (int count = currentStarsEarned_ + 1; count <= reached; ++count) UpdateStars(count);
}

void StarSystem::UpdateStars(int count) {
    currentStarsEarned_ = std::clamp(count, 0, stars::kMaxStars);
    onStarEarned.Emit(currentStarsEarned_);
}

int StarSystem::GetStarPercent(int starIndex) const {
    return percentForStars[static_cast<size_t>(std::clamp(starIndex, 0, 2))];
}

bool StarSystem::HasImprovedScore() const {
    if (currentLevel_ < 0 || currentLevel_ >= static_cast<int>(levelStars.starInfo.size())) return false;
    // Compares with the table, so it must be asked before SaveCurrentLevelStars makes the two
    // equal.
    return currentStarsEarned_ > levelStars.starInfo[static_cast<size_t>(currentLevel_)].starsEarned;
}

// Overwrites the entry even with a lower count; keeping the best result depends on checking
// HasImprovedScore first.
void StarSystem::SaveCurrentLevelStars() {
    if (currentLevel_ < 0 || currentLevel_ >= static_cast<int>(levelStars.starInfo.size())) return;
    levelStars.starInfo[static_cast<size_t>(currentLevel_)].starsEarned = currentStarsEarned_;
}

void StarSystem::UnlockLevel(int level) {
    stars::UnlockLevel(levelStars, level);
    SaveStarData();
}

void StarSystem::SaveStarData() const {
    if (!active_) return;
    SaveManager::SaveString(KEY_STAR_DATA, stars::StarTableToJson(levelStars));
}

void StarSystem::LoadStarData() {
    if (!active_ || !SaveManager::KeyExists(KEY_STAR_DATA)) return;
    // Written back at once, so clamped values replace the stored ones; a rejected text leaves
    // levelStars as it was.
    if (stars::ParseStarTable(SaveManager::LoadString(KEY_STAR_DATA, ""), levelStars)) SaveStarData();
}

}  // namespace sh::game
