#pragma once
// Rewards that fly to their counter: coins, gems, keys and power-up icons.
//
// Move2DObjectToUI flies an interface element (a RectTransform) inside its parent: an
// optional burst to a random nearby point, then a straight move to the target; the
// callback runs once, when it lands. Move3DObjectToUI flies a world object toward a
// screen point (projected into the world in front of the main camera, so it ends over an
// interface counter) and calls back once it is within 0.5 units of it.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace sh {
class CameraComponent;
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
    CameraComponent* _cam = nullptr;  // the main camera, taken at creation
    bool _moveTowardsTarget = false;
    Transform* _transform = nullptr;

    // How the flight looks; the defaults are the plain flight (a straight homing line, no
    // spin, no delay), the scene sets its own for its scale.
    float _targetDepth = 50;   // the screen point is taken this far in front of the camera
    float _burstRange = 5;     // the burst lands within this of the start in x and y...
    float _burstNearer = 3;    // ...and this much nearer the camera (toward -z)
    float _burstDelay = 0;     // seconds before the burst (a flight's icons leave in turn)
    float _arcHeight = 0;      // the homing path bows sideways on screen by up to this
    float _spinSpeed = 0;      // degrees a second the icon turns while it flies
    float _arrivalScale = 1;   // its scale on landing, relative to its own

    Move3DObjectToUI() = default;
    Move3DObjectToUI(const Move3DObjectToUI& o)
        : Behaviour(o),
          _speed(o._speed),
          _targetDepth(o._targetDepth),
          _burstRange(o._burstRange),
          _burstNearer(o._burstNearer),
          _burstDelay(o._burstDelay),
          _arcHeight(o._arcHeight),
          _spinSpeed(o._spinSpeed),
          _arrivalScale(o._arrivalScale) {}

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Burst (with `canBurst`), then home on `screenPoint` and call back once, within 0.5 of it.
    void SetTarget(Vec2 screenPoint, bool canBurst, std::function<void()> callback);
    // The world point `screen` stands for at the target depth (the screen point itself
    // without a camera).
    Vec3 ScreenTargetInWorld() const;
    bool IsHoming() const { return _moveTowardsTarget; }

private:
    void StartHoming();
    void Face(float dt);

    Vec3 restScale_{1, 1, 1};
    Vec3 homeFrom_;
    Vec3 bow_;  // the side the path bows to, times its height
    float progress_ = 0;
    float spin_ = 0;
    Tween burst_;
};

}  // namespace sh::game
