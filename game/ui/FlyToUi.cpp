/*
 * Moves reward icons to a counter and reports the landing through a callback. The 2D mover hands
 * the whole trip to one tween sequence. The 3D mover uses a tween for the burst alone and then
 * steers in Update, because its target is a screen point whose world position shifts with the
 * camera. In both, SetTarget starts a flight, wraps the callback so that it runs at most once, and
 * replaces whatever flight was under way.
 */
#include "game/ui/FlyToUi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/CameraComponent.h"

namespace sh::game {

namespace {
// Runs `fn` at most once, however often the wrapper is called.
std::function<void()> Once(std::function<void()> fn) {
    // Held by shared pointer so that copies of the wrapper share one pending function; with a copy
    // each, it could run once per copy.
    auto pending = std::make_shared<std::function<void()>>(std::move(fn));
    return [pending] {
        // Taken out and cleared before the call, so a function that calls the wrapper again finds
        // nothing left to run.
        auto f = std::move(*pending);
        *pending = nullptr;
        if (f) f();
    };
}
}  // namespace

void Move2DObjectToUI::Awake() {
    if (!_transform) _transform = gameObject()->GetComponent<RectTransform>();
}

void Move2DObjectToUI::OnDestroy() {
    flight_.Kill();
}

void Move2DObjectToUI::SetTarget(Vec2 localPoint, bool canBurst, std::function<void()> callback,
                                 bool canRotate) {
    _target = localPoint;
    // An empty callback still gives a wrapper that can be called, so landing needs no check.
    _callback = Once(std::move(callback));
    gameObject()->SetActive(true);
    if (!_transform) _transform = gameObject()->GetComponent<RectTransform>();
    if (!_transform) {
        Log::Warning("Move2DObjectToUI on ", gameObject()->name(), " has no RectTransform; landing at once");
        _callback();
        return;
    }
    Transform* t = transform();
    t->SetLocalScale(Vec3::One());
    if (canRotate) t->SetLocalEulerAngles({0, 0, static_cast<float>(Random::Range(0, 360))});

    // Without this the old flight would go on moving the element and, on finishing, would call the
    // new callback.
    flight_.Kill();
    flight_ = Tweens::Main().NewSequence();
    if (canBurst) {
        Vec2 from = _transform->anchoredPosition;
        // Up to 200 either way on each axis: from (100, -50) the burst ends with x between -100
        // and 300 and y between -250 and 150.
        Vec2 burst{from.x + Random::Range(-200.0f, 200.0f), from.y + Random::Range(-200.0f, 200.0f)};
        flight_.Append(motion::DOAnchorPos(_transform, burst, Random::Range(_burstSpeedMin, _burstSpeedMax))
                           .SetEase(Ease::OutBack));
    }
    flight_.Append(motion::DOAnchorPos(_transform, _target, Random::Range(_moveSpeedMin, _moveSpeedMax))
                       .SetEase(Ease::Linear));
    Handle<Move2DObjectToUI> self = handle<Move2DObjectToUI>();
    flight_.OnComplete([self] {
        if (Move2DObjectToUI* m = self.Get()) m->_callback();
    });
    flight_.SetTarget(_transform);
}

void Move3DObjectToUI::Awake() {
    if (!_transform) _transform = transform();
    if (!_cam) _cam = CameraComponent::Main(world());
    // Taken before a flight changes the scale; the delayed pop and the arrival scaling both work
    // from it.
    restScale_ = _transform->localScale();
}

void Move3DObjectToUI::OnDestroy() {
    burst_.Kill();
}

Vec3 Move3DObjectToUI::ScreenTargetInWorld() const {
    const Vec3 screen{_target.x, _target.y, _targetDepth};
    if (!_cam) return screen;
    // The interface's screen points are in the canvas's screen pixels.
    const Vec2 size = Canvas::ScreenSize();
    return _cam->ScreenToWorldPoint(screen, static_cast<int>(size.x), static_cast<int>(size.y));
}

void Move3DObjectToUI::SetTarget(Vec2 screenPoint, bool canBurst, std::function<void()> callback) {
    _target = screenPoint;
    _callback = Once(std::move(callback));
    // Holds off the homing in Update while the burst moves the object.
    _moveTowardsTarget = false;
    gameObject()->SetActive(true);
    if (!_transform) _transform = transform();
    if (!canBurst) {
        StartHoming();
        return;
    }
    // With the default range 5 and 3 nearer, a start at (0, 0, 10) bursts to x and y within -5 to
    // 5 at z 7.
    const Vec3 p = _transform->position();
    const Vec3 burst{p.x + Random::Range(-_burstRange, _burstRange), p.y + Random::Range(-_burstRange, _burstRange),
                     p.z - _burstNearer};
    Handle<Move3DObjectToUI> self = handle<Move3DObjectToUI>();
    // An earlier burst left running would start the homing too soon when it completed.
    burst_.Kill();
    burst_ = motion::DOMove(_transform, burst, Random::Range(0.2f, 0.5f))
                 .SetEase(Ease::OutBack)
                 .SetUpdate(true)
                 .SetDelay(_burstDelay)
                 .OnComplete([self] {
                     if (Move3DObjectToUI* m = self.Get()) m->StartHoming();
                 });
    if (_burstDelay > 0) {
        // Waiting its turn it is not there yet; it pops out as it leaves.
        _transform->SetLocalScale(Vec3::Zero());
        // Waits as long as the burst does and takes 0.18 s, less than the shortest burst of 0.2 s,
        // so the scale is back at rest before homing may change it.
        motion::DOScale(_transform, restScale_, 0.18f).SetEase(Ease::OutBack).SetUpdate(true).SetDelay(_burstDelay);
    }
}

void Move3DObjectToUI::StartHoming() {
    _moveTowardsTarget = true;
    homeFrom_ = _transform->position();
    progress_ = 0;
    bow_ = Vec3::Zero();
    if (_arcHeight > 0) {
        // Sideways on screen, to a random side: a flight's icons fan out on their way.
        const Vec3 to = ScreenTargetInWorld() - homeFrom_;
        const Vec3 view = _cam ? _cam->transform()->forward() : Vec3{0, 0, 1};
        // The cross product is at right angles to the line of sight, so the bow shows as sideways
        // on screen. It shrinks to zero when the target lies straight along the view; the length
        // check then keeps the path straight and avoids dividing by zero.
        Vec3 side = Cross(view, to);
        if (side.Length() > 1e-4f) {
            side = side * (1.0f / side.Length());
            bow_ = side * (_arcHeight * Random::Range(0.35f, 1.0f) * (Random::Range(0, 2) == 0 ? -1.0f : 1.0f));
        }
    }
}

void Move3DObjectToUI::Face(float dt) {
    if (_spinSpeed == 0 || !_cam) return;
    // The face toward the camera, turning about the screen's vertical like a flipped coin.
    spin_ = std::fmod(spin_ + _spinSpeed * dt, 360.0f);
    _transform->SetRotation(_cam->transform()->rotation() * Quat::Euler(0, spin_, 0) * Quat::Euler(-90, 0, 0));
}

void Move3DObjectToUI::Update() {
    const float dt = time().deltaTime;
    // Comes before the homing check, so the icon also turns during the wait and the burst.
    Face(dt);
    if (!_moveTowardsTarget) return;
    _targetPosition = ScreenTargetInWorld();
    // A quadratic path from where homing began to the target (which follows the camera),
    // bowed by `bow_`; `_speed` units a second along it.
    const Vec3 control = (homeFrom_ + _targetPosition) * 0.5f + bow_;
    // The two legs through the control point are at least as long as the curve. With no bow they
    // equal the straight distance: 100 units at speed 50 take 2 s, and a 0.02 s frame adds 0.01 to
    // the progress.
    const float length = (control - homeFrom_).Length() + (_targetPosition - control).Length();
    progress_ = length <= 1e-5f ? 1.0f : std::min(1.0f, progress_ + _speed * dt / length);
    const float u = progress_, v = 1 - u;
    // At u 0.5 the control point weighs 0.5, so the middle of the path is moved aside by half of
    // `bow_`.
    _transform->SetPosition(homeFrom_ * (v * v) + control * (2 * u * v) + _targetPosition * (u * u));
    // With an arrival scale of 0.5, halfway along gives 1 - 0.5 * 0.5 = 0.75 of the rest scale.
    if (_arrivalScale != 1) _transform->SetLocalScale(restScale_ * (1 + (_arrivalScale - 1) * u));
    if (progress_ >= 1 || (_targetPosition - _transform->position()).Length() < 0.5f) {
        // Cleared before the callback, which may call SetTarget again; clearing it afterwards
        // would stop that new flight.
        _moveTowardsTarget = false;
        if (_callback) _callback();
    }
}

}  // namespace sh::game
