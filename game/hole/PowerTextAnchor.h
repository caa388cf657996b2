#pragma once
// Keeps the floating "+power" texts just above the rim nearest the top of the screen, so
// they never cover the opening as it grows, and grows them with the hole.

#include "engine/core/Behaviour.h"

namespace sh::game {

class PlayerController;

class PowerTextAnchor : public Behaviour {
public:
    PlayerController* hole = nullptr;

    void LateUpdate() override;
};

}  // namespace sh::game
