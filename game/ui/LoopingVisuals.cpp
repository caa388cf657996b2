/*
 * Keeps two decorations moving while they are enabled: a coroutine steps through a list of
 * sprites, and a per-frame update moves an object along a figure of eight, with its trail cut
 * briefly on each enable.
 */
#include "game/ui/LoopingVisuals.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/SpriteRenderer.h"
#include "engine/visual/TrailRenderer.h"

namespace sh::game {

void SpriteAnimator::OnEnable() {
    if (!_targetImage) _targetImage = gameObject()->GetComponent<Image>();
    if (!_targetRenderer) _targetRenderer = gameObject()->GetComponent<SpriteRenderer>();
    if ((_targetImage || _targetRenderer) && !_sprites.empty()) _animationRoutine = StartCoroutine(Animate());
}

void SpriteAnimator::OnDisable() {
    if (_animationRoutine) StopCoroutine(_animationRoutine);
    _animationRoutine = {};
}

void SpriteAnimator::Show(const SpriteRef& s) {
    if (_targetImage) _targetImage->sprite = s;
    if (_targetRenderer && s) _targetRenderer->SetSprite(s->Texture(), s->uvMin, s->uvMax);
}

Routine SpriteAnimator::Animate() {
    // A speed of 20 gives 0.05 s a sprite; zero or less falls back to 0.1 s, which also avoids
    // dividing by zero.
    const float frame = _speed > 0 ? 1.0f / _speed : 0.1f;
    while (true) {
        for (const SpriteRef& s : _sprites) {
            Show(s);
            co_await WaitForSeconds(frame);
        }
        // A zero delay still yields a frame, so an empty wait never spins.
        co_await WaitForSeconds(_delay);
    }
}

void InfinityPattern::Start() {
    // Update makes the same choice between anchored and local position, and the two must agree for
    // `_startPos` to fit.
    if (auto* rt = gameObject()->GetComponent<RectTransform>())
        _startPos = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    else
        _startPos = transform()->localPosition();
    // The scene was loaded when its objects started.
    _startTime = time().time;
}

void InfinityPattern::OnEnable() {
    if (!_trail) return;
    // Read once, while still negative: the line that cuts the trail sets its time to -1, and a
    // second enable before the restore would otherwise take that as the length.
    if (trailLength_ < 0) trailLength_ = _trail->trailTime();
    _trail->Clear();
    _trail->SetTrailTime(-1);
    StartCoroutine(RestoreTrail(trailLength_));
}

Routine InfinityPattern::RestoreTrail(float length) {
    co_await WaitForSecondsRealtime(0.1);
    if (_trail) _trail->SetTrailTime(length);
}

void InfinityPattern::Update() {
    const float t = time().time - _startTime;
    const Quat r = transform()->localRotation();
    // The sideways sine runs at half the rate of the vertical one, so two vertical swings fit in
    // one loop: at speed 2 that is about 3.14 s against 6.28 s. Both are zero at t 0, so the
    // motion starts at `_startPos`, and the object's own rotation tilts the figure.
    const Vec3 p = _startPos + (r * Vec3::Right()) * (_xScale * std::sin(0.5f * _speed * t)) -
                   (r * Vec3::Up()) * (_yScale * std::sin(_speed * t));
    if (auto* rt = gameObject()->GetComponent<RectTransform>())
        rt->anchoredPosition = {p.x, p.y};
    else
        transform()->SetLocalPosition(p);
}

}  // namespace sh::game
