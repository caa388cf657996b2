#pragma once
// Animator helpers: start a state at a random point of its loop (so a crowd playing the same
// clip does not move in step) and ease the playback speed to a new value.

#include <string_view>

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

namespace sh {

class Animator;

struct AnimatorExtensions {
    // Plays `state` from a normalised time drawn uniformly from [0, 1] with `rng`.
    static void StartAnimationFromRandomFrame(Animator* animator, std::string_view state,
                                              Rng& rng = Random::Shared());
    // Tweens the animator's speed to `speed` over `duration` s (linear), targeting the
    // animator; it stops with the animator's object.
    static Tween ChangeSpeed(Animator* animator, float speed, float duration);
};

}  // namespace sh
