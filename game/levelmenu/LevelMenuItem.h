#pragma once
// One numbered button of the level menu: its number, three stars (gold for those earned), a
// gem badge in place of the stars on a bonus level, and a padlock cover while it is locked.

#include <vector>

#include "engine/core/Behaviour.h"

namespace sh {
class RectTransform;
class Text;
class Image;
}  // namespace sh

namespace sh::game {

class ButtonAnimator;
class LevelMenuManager;
class StarData;

class LevelMenuItem : public Behaviour {
public:
    RectTransform* rectTrans = nullptr;
    int levelNumber = 1;  // 1-based: this button plays level index levelNumber - 1
    Text* levelText = nullptr;
    GameObject* bonusIcon = nullptr;
    GameObject* _starsHolder = nullptr;
    std::vector<StarData*> _stars;
    ButtonAnimator* buttonAnimator = nullptr;
    GameObject* _overlay = nullptr;  // the padlock cover
    Image* face = nullptr;
    bool isUnlocked = false;
    LevelMenuManager* manager_ = nullptr;

    // `collectedStars`: the stars the level holds (gold ones), for an open ordinary level.
    void InitButton(int level, bool isBonus, bool isUnlocked, LevelMenuManager* manager, int collectedStars);
    void Lock();
    // The button's click: an open button plays its level.
    void LevelItemClicked();
};

}  // namespace sh::game
