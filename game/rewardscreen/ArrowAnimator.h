#pragma once
// A pointer arrow that nudges towards a button: it stretches and springs back, dips and
// settles, and (with animateX) jabs sideways, then rests; the three motions loop while the
// arrow is shown. Hidden, it stops and returns to its resting place and scale.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace sh {
class RectTransform;
}

namespace sh::game {

class ArrowAnimator : public Behaviour {
public:
    float originalY = 0, targetY = 0;
    bool animateX = false;
    float originalX = 0, targetX = 0;
    Vec3 normalScale = Vec3::One(), longScale = {1.15f, 0.85f, 1}, shortScale = {0.9f, 1.1f, 1};

    ArrowAnimator() = default;
    ArrowAnimator(const ArrowAnimator&) = delete;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* rect_ = nullptr;
    Sequence scale_, moveY_, moveX_;
};

}  // namespace sh::game
