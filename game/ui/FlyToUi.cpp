#include "game/ui/FlyToUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace sh::game {

namespace {
// Runs `fn` at most once, however often the wrapper is called.
std::function<void()> Once(std::function<void()> fn) {
    auto pending = std::make_shared<std::function<void()>>(std::move(fn));
    return [pending] {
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

    flight_.Kill();
    flight_ = Tweens::Main().NewSequence();
    if (canBurst) {
        Vec2 from = _transform->anchoredPosition;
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

std::function<Vec3(Vec3)> Move3DObjectToUI::screenToWorld;

void Move3DObjectToUI::Awake() {
    if (!_transform) _transform = transform();
}

void Move3DObjectToUI::SetTarget(Vec2 screenPoint, bool canBurst, std::function<void()> callback) {
    _target = screenPoint;
    _callback = Once(std::move(callback));
    _moveTowardsTarget = false;
    gameObject()->SetActive(true);
    if (!_transform) _transform = transform();
    if (!canBurst) {
        StartHoming();
        return;
    }
    Vec3 p = _transform->position();
    Vec3 burst{p.x + Random::Range(-5.0f, 5.0f), p.y + Random::Range(-5.0f, 5.0f), p.z - 3.0f};
    Handle<Move3DObjectToUI> self = handle<Move3DObjectToUI>();
    motion::DOMove(_transform, burst, Random::Range(0.2f, 0.5f))
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .OnComplete([self] {
            if (Move3DObjectToUI* m = self.Get()) m->StartHoming();
        });
}

void Move3DObjectToUI::Update() {
    if (!_moveTowardsTarget) return;
    Vec3 screen{_target.x, _target.y, 50.0f};
    _targetPosition = screenToWorld ? screenToWorld(screen) : screen;
    Vec3 p = _transform->position();
    Vec3 to = _targetPosition - p;
    float dist = to.Length();
    float step = _speed * time().deltaTime;
    _transform->SetPosition(dist <= step || dist <= 0 ? _targetPosition : p + to * (step / dist));
    if ((_targetPosition - _transform->position()).Length() < 0.5f) {
        _moveTowardsTarget = false;
        if (_callback) _callback();
    }
}

}  // namespace sh::game
