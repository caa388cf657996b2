/*
 * Runs an idle loop as a coroutine that plays one tween sequence at a time on the object's own
 * transform. OnEnable starts the loop, and the routine handle and sequence are members so that
 * OnDisable can break in halfway.
 */
#include "game/chestroom/TreasureChestAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/Utils.h"

namespace sh::game {

void TreasureChestAnimator::OnEnable() {
    if (!seeded_) {
        seeded_ = true;
        rng_.Seed(seed);
    }
    // Drawn once per enable and reused for each round: a delay of 0.2 with a draw of -0.5 gives
    // -0.3, raised to 0.05.
    const float wait = delay + rng_.Range(-0.5f, 0.5f);
    routine_ = StartCoroutine(Animate(wait < 0.05f ? 0.05f : wait));
}

void TreasureChestAnimator::OnDisable() {
    // The routine stops first because it waits on the sequence and would go on to another round
    // once that ended. The resets below clear a pose left mid-move.
    if (routine_.id != 0) StopCoroutine(routine_);
    routine_ = {};
    _sequence.Kill();
    _isAnimating = false;
    transform()->SetLocalScale(Vec3::One());
    transform()->SetLocalEulerAngles(Vec3::Zero());
}

Routine TreasureChestAnimator::Animate(float wait) {
    Transform* t = transform();
    for (;;) {
        co_await WaitForSeconds(wait);
        _isAnimating = true;
        _sequence = Tweens::Main().NewSequence();
        if (Utils::HasPercentChance(50, rng_)) {
            // A repeated angle holds the pose for a step; six steps of 0.15 last 0.9 seconds, like
            // the three squish steps.
            for (float z : {-3.0f, 3.0f, 3.0f, -3.0f, 0.0f, 0.0f})
                _sequence.Append(motion::DOLocalRotate(t, {0, 0, z}, 0.15f).SetEase(Ease::OutSine));
        } else {
            _sequence.Append(motion::DOScale(t, Vec3{0.95f, 1.05f, 1}, 0.3f).SetEase(Ease::OutSine));
            _sequence.Append(motion::DOScale(t, Vec3{1.05f, 0.95f, 1}, 0.3f).SetEase(Ease::OutSine));
            _sequence.Append(motion::DOScale(t, Vec3::One(), 0.3f).SetEase(Ease::OutSine));
        }
        _sequence.SetTarget(t);
        Sequence* running = &_sequence;
        auto playing = [running] { return running->IsActive(); };
        co_await WaitWhile(playing);
        _isAnimating = false;
    }
}

}  // namespace sh::game
