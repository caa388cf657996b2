#pragma once
// The starter pack popup's pulse: while the popup shows, every 3 s its elements swell to 1.1
// and back one after the other (element i starts 1 + 0.1 i s into each round); hidden, they
// stop and rest at scale 1.

#include <vector>

#include "engine/core/Behaviour.h"

namespace sh::game {

class StarterPackAnimation : public Behaviour {
public:
    std::vector<Transform*> _animatedElements;

    static constexpr float kPeriod = 3.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Round();
    void Rest();
};

}  // namespace sh::game
