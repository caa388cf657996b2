/*
 * Plays the banner as one tween sequence between the resting heights that Awake stores and twice
 * those heights. Awake therefore has to run while the bars are at rest, before the first Animate.
 * The completion step hides the panel and clears the playing flag.
 */
#include "game/offers/LevelBanner.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace sh::game {

void LevelBanner::Awake() {
    if (topPanel) topY_ = topPanel->anchoredPosition.y;
    if (bottomPanel) bottomY_ = bottomPanel->anchoredPosition.y;
}

void LevelBanner::Animate() {
    if (!mainPanel || !topText || !bottomText || !topPanel || !bottomPanel) return;
    if (playing_) sequence_.Kill();
    for (RectTransform* r : {topText, bottomText, topPanel, bottomPanel}) motion::DOKill(r);
    mainPanel->SetActive(true);
    topText->anchoredPosition.x = -1000;
    bottomText->anchoredPosition.x = 1000;
    // Scale one here makes the later scale to one a motionless 0.5 s wait.
    topText->transform()->SetLocalScale(Vec3::One());
    topPanel->anchoredPosition.y = topY_ * 2;
    bottomPanel->anchoredPosition.y = bottomY_ * 2;
    playing_ = true;

    // Handles, since the panel or the banner may be destroyed before the sequence ends.
    Handle<GameObject> panel = mainPanel->handle();
    Handle<LevelBanner> self = handle<LevelBanner>();
    sequence_ = Tweens::Main().NewSequence();
    sequence_.Append(motion::DOAnchorPosY(topPanel, topY_, 0.2f).SetEase(Ease::Linear));
    sequence_.Join(motion::DOAnchorPosY(bottomPanel, bottomY_, 0.2f).SetEase(Ease::Linear));
    sequence_.Append(motion::DOAnchorPosX(topText, 0, 0.6f).SetEase(Ease::OutBack));
    sequence_.Join(motion::DOAnchorPosX(bottomText, 0, 0.6f).SetEase(Ease::OutBack));
    sequence_.Append(motion::DOScale(topText->transform(), 1.0f, 0.5f));  // the hold
    sequence_.Append(motion::DOAnchorPosX(topText, 1000, 0.6f).SetEase(Ease::InBack));
    sequence_.Join(motion::DOAnchorPosX(bottomText, -1000, 0.6f).SetEase(Ease::InBack));
    sequence_.Join(motion::DOAnchorPosY(bottomPanel, bottomY_ * 2, 0.2f).SetEase(Ease::Linear));
    // Starts at 1.6 s, 0.3 s after the texts begin leaving at 1.3, and ends at 1.8; the texts
    // finish at 1.9, which is kDuration.
    sequence_.Insert(0.2f + 0.6f + 0.5f + 0.3f, motion::DOAnchorPosY(topPanel, topY_ * 2, 0.2f).SetEase(Ease::Linear));
    sequence_.OnComplete([panel, self] {
        if (GameObject* p = panel.Get()) p->SetActive(false);
        if (LevelBanner* b = self.Get()) b->playing_ = false;
    });
}

}  // namespace sh::game
