#pragma once
// Hands the hole's opening and ring (published by the hole) to the scene renderer each frame.

#include "engine/core/Behaviour.h"

namespace sh::game {

class HoleRendererBridge : public Behaviour {
public:
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace sh::game
