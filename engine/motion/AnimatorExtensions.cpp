/*
 * Starts animator states at a random phase and tweens playback speed; both helpers accept a null
 * animator.
 */
#include "engine/motion/AnimatorExtensions.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/visual/Animator.h"

namespace sh {

void AnimatorExtensions::StartAnimationFromRandomFrame(Animator* animator, std::string_view state, Rng& rng) {
    if (!animator) return;
    animator->Play(state, rng.Range(0.0f, 1.0f));
}

Tween AnimatorExtensions::ChangeSpeed(Animator* animator, float speed, float duration) {
    // Null yields a default Tween and starts nothing.
    if (!animator) return {};
    std::weak_ptr<bool> alive = animator->gameObject()->aliveToken();
    // The tween keeps a raw animator pointer, so each access first checks the object's token;
    // afterwards reads give 0 and writes do nothing.
    auto ok = [alive] {
        auto a = alive.lock();
        return a && *a;
    };
    return Tweens::Main()
        .To([animator, ok] { return ok() ? animator->speed : 0.0f; },
            [animator, ok](float v) {
                if (ok()) animator->speed = v;
            },
            speed, duration)
        .SetEase(Ease::Linear)
        .SetTarget(animator);
}

}  // namespace sh
