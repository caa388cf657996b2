#pragma once
// A trigger zone that moves the player's object between two layers: to `LayerOnEnter` while
// an object tagged "Player" is inside, back to `LayerOnExit` when it leaves (the object and
// all its children, so a camera or light mask treats the whole of it alike).

#include "engine/core/Behaviour.h"

namespace sh::game {

class ChangeRenderQueue : public Behaviour {
public:
    int LayerOnEnter = 0;
    int LayerOnExit = 0;

    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;
};

}  // namespace sh::game
