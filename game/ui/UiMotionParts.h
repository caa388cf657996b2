#pragma once
// Tiny behaviours the builders attach: an effect that pops each time it is shown, and an
// element that keeps itself drawn over its siblings (the layer flying rewards cross).

#include "engine/core/Behaviour.h"

namespace sh::game {

// Pops in with an overshoot, holds, then fades to nothing and hides itself.
class PopOnEnable : public Behaviour {
public:
    float popDuration = 0.25f;
    float hold = 0.2f;
    float fadeDuration = 0.3f;
    void OnEnable() override;
    void OnDisable() override;
};

// Moves its element in front of its siblings when it starts.
class KeepOnTop : public Behaviour {
public:
    void Start() override;
};

}  // namespace sh::game
