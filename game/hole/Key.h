#pragma once
// The chest key placed in a level: its height and, with the test setting `newSizesKeys`, its
// alternative size. Whether the level shows it at all is the level-start offers' decision.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh::game {

class Key : public Behaviour {
public:
    float chestIterationScaleValue = 0;  // 0 keeps the scale
    Vec3 positionWhenIteration;          // zero keeps the scene's x and z

    void Start() override;
};

}  // namespace sh::game
