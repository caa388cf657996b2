/*
 * Loops a stretch, a dip and an optional sideways jab on the arrow while it is enabled. The
 * sequences are built anew on each enable and killed on disable. Each one adds up to 1.8 s, so
 * they stay in step over any number of loops; a changed duration in one needs the same change in
 * the others.
 */
#include "game/rewardscreen/ArrowAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace sh::game {

using namespace sh::motion;

void ArrowAnimator::Awake() {
    rect_ = gameObject()->GetComponent<RectTransform>();
}

void ArrowAnimator::OnEnable() {
    if (!rect_) return;
    Transform* t = transform();
    TweenManager& tweens = Tweens::Main();
    // A stretch, then 1.3 s at rest.
    scale_ = tweens.NewSequence();
    scale_.Append(DOScale(t, longScale, 0.3f).SetEase(Ease::Linear));
    for (float d : {0.2f, 0.7f, 0.3f, 0.3f}) scale_.Append(DOScale(t, normalScale, d).SetEase(Ease::Linear));
    moveY_ = tweens.NewSequence();
    // Overshoots the target by 20, then settles on it in 0.1 s and holds for 0.5 s.
    moveY_.Append(DOAnchorPosY(rect_, targetY - 20, 0.2f).SetEase(Ease::Linear));
    for (float d : {0.1f, 0.2f, 0.3f}) moveY_.Append(DOAnchorPosY(rect_, targetY, d).SetEase(Ease::Linear));
    moveY_.Append(DOAnchorPosY(rect_, originalY, 1.0f).SetEase(Ease::Linear));
    for (Sequence* s : {&scale_, &moveY_}) s->SetLoops(-1, LoopType::Restart).SetTarget(t);
    if (animateX) {
        moveX_ = tweens.NewSequence();
        // Holds x still for the 0.2 s of the dip, so the jab starts after it.
        moveX_.Append(DOAnchorPosX(rect_, originalX, 0.2f).SetEase(Ease::Linear));
        for (float d : {0.1f, 0.2f, 0.3f}) moveX_.Append(DOAnchorPosX(rect_, targetX, d).SetEase(Ease::Linear));
        moveX_.Append(DOAnchorPosX(rect_, originalX, 1.0f).SetEase(Ease::Linear));
        moveX_.SetLoops(-1, LoopType::Restart).SetTarget(t);
    }
}

void ArrowAnimator::OnDisable() {
    for (Sequence* s : {&scale_, &moveY_, &moveX_}) s->Kill();
    // A killed sequence stops midway, so the resting pose is set by hand.
    transform()->SetLocalScale(normalScale);
    if (rect_) rect_->anchoredPosition = {animateX ? originalX : rect_->anchoredPosition.x, originalY};
}

}  // namespace sh::game
