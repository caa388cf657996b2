#pragma once
// Rewards that fly to their counter: coins, gems, keys and power-up icons.
//
// Move2DObjectToUI flies an interface element (a RectTransform) inside its parent: an
// optional burst to a random nearby point, then a straight move to the target; the
// callback runs once, when it lands. Move3DObjectToUI flies a world object toward a
// screen point (projected into the world in front of the main camera) and calls back once
// it is within 0.5 units of it.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace sh {
class RectTransform;
}

namespace sh::game {

class Move2DObjectToUI : public Behaviour {
public:
    // Durations in seconds, drawn uniformly from each range.
    float _burstSpeedMin = 0.3f;
    float _burstSpeedMax = 0.6f;
    float _moveSpeedMin = 0.3f;
    float _moveSpeedMax = 0.6f;
    Vec2 _target{0, 0};  // anchored position inside the parent
    std::function<void()> _callback;
    RectTransform* _transform = nullptr;

    Move2DObjectToUI() = default;
    Move2DObjectToUI(const Move2DObjectToUI& o)
        : Behaviour(o),
          _burstSpeedMin(o._burstSpeedMin),
          _burstSpeedMax(o._burstSpeedMax),
          _moveSpeedMin(o._moveSpeedMin),
          _moveSpeedMax(o._moveSpeedMax) {}

    void Awake() override;
    void OnDestroy() override;
    void SetTarget(Vec2 localPoint, bool canBurst, std::function<void()> callback, bool canRotate);
    // Both move durations become `seconds`.
    void SetSpeed(float seconds) { _moveSpeedMin = _moveSpeedMax = seconds; }
    bool IsFlying() const { return flight_.IsActive(); }

private:
    Sequence flight_;
};

class Move3DObjectToUI : public Behaviour {
public:
    float _speed = 50;     // world units a second while homing
    Vec2 _target{0, 0};    // screen pixels, origin top-left
    Vec3 _targetPosition;  // the target's world point, recomputed each frame
    std::function<void()> _callback;
    bool _moveTowardsTarget = false;
    Transform* _transform = nullptr;

    Move3DObjectToUI() = default;
    Move3DObjectToUI(const Move3DObjectToUI& o) : Behaviour(o), _speed(o._speed) {}

    // Screen pixels plus a depth in front of the main camera -> world point. The scene
    // builder sets it from its main camera; unset, the screen point is used as is.
    static std::function<Vec3(Vec3 screenWithDepth)> screenToWorld;

    void Awake() override;
    void Update() override;
    void SetTarget(Vec2 screenPoint, bool canBurst, std::function<void()> callback);

private:
    void StartHoming() { _moveTowardsTarget = true; }
};

}  // namespace sh::game
