/*
 * Fills in one button of the level list and passes its clicks on. The manager calls InitButton
 * right after making the button; from then on isUnlocked decides whether a click reaches the
 * manager's LevelButtonClicked.
 */
#include "game/levelmenu/LevelMenuItem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/stars/StarData.h"
#include "game/ui/ButtonAnimator.h"

namespace sh::game {

void LevelMenuItem::InitButton(int level, bool isBonus, bool unlocked, LevelMenuManager* manager,
                               int collectedStars) {
    levelNumber = level;
    if (levelText) levelText->SetText(std::to_string(level));
    if (bonusIcon) bonusIcon->SetActive(isBonus);
    if (_starsHolder) _starsHolder->SetActive(!isBonus);
    isUnlocked = unlocked;
    manager_ = manager;
    if (_overlay) _overlay->SetActive(false);
    // A locked button leaves here, so its stars keep whatever state they had.
    if (!unlocked) {
        Lock();
        return;
    }
    // Clamped to the stars on hand: with three stars, a count of 5 turns three gold and -1 none.
    const int gold = std::clamp(collectedStars, 0, static_cast<int>(_stars.size()));
    for (int i = 0; i < static_cast<int>(_stars.size()); ++i)
        if (_stars[static_cast<size_t>(i)]) _stars[static_cast<size_t>(i)]->ToggleStarState(i < gold);
}

void LevelMenuItem::Lock() {
    if (_overlay) _overlay->SetActive(true);
    if (buttonAnimator) buttonAnimator->canBeClicked = false;
}

void LevelMenuItem::LevelItemClicked() {
    if (isUnlocked && manager_) manager_->LevelButtonClicked(levelNumber);
}

}  // namespace sh::game
