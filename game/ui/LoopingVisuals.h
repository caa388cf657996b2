#pragma once
// Idle motion for interface and scene decorations: a sprite flip-book and a figure-eight
// drift.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"

namespace sh {
class Image;
class SpriteRenderer;
class TrailRenderer;
}

namespace sh::game {

// While enabled, shows `_sprites` one after another at `_speed` frames a second, waits
// `_delay` seconds, and starts again from the first frame: on an interface image, on a
// world sprite renderer, or both (each found on the object when not given).
class SpriteAnimator : public Behaviour {
public:
    Image* _targetImage = nullptr;
    SpriteRenderer* _targetRenderer = nullptr;
    std::vector<SpriteRef> _sprites;
    float _speed = 12;
    float _delay = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(const SpriteRef& s);
    Routine Animate();
    RoutineHandle _animationRoutine;
};

// Traces a figure eight around its start: start + right * (x sin(0.5 speed t)) - up * (y sin(speed t)),
// t the game time since it started (with its scene). Interface elements move their anchored position.
// Its optional trail starts afresh each time it is shown: cleared, and back to its length 0.1 s
// of real time later.
class InfinityPattern : public Behaviour {
public:
    float _speed = 5;
    float _xScale = 3;
    float _yScale = 1;
    TrailRenderer* _trail = nullptr;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    Routine RestoreTrail(float length);
    Vec3 _startPos;
    float _startTime = 0;
    float trailLength_ = -1;  // the trail's own length, taken when first shown
};

}  // namespace sh::game
