#pragma once
// A light fog that fades the far edge of the level into the sky's horizon; it scales with
// the camera's distance from its rig, so zooming out does not bury the level in it.

#include "engine/core/Behaviour.h"

namespace sh::game {

class ViewDistanceFog : public Behaviour {
public:
    Transform* camera = nullptr;
    Transform* rig = nullptr;

    void LateUpdate() override;
};

}  // namespace sh::game
