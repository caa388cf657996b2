#pragma once
// The skin offered on trial in a level: the level's trial pickups take the trial skin's rim
// colours and its trim, so the player sees what they would try; a level with no skin to try
// keeps its pickups hidden. Swallowing one puts the skin on the hole for that level only.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace sh::game {

class ShopManager;

class TrialSkin : public Behaviour {
public:
    ShopManager* shop = nullptr;
    // The trim template of each skin (null: none), in shop order.
    std::vector<GameObject*> trimTemplates;

    // Dresses every "SkinTrial" pickup of the level with the trial skin, or hides them all.
    void EnableTrialSkin();
    void Start() override { EnableTrialSkin(); }
};

}  // namespace sh::game
