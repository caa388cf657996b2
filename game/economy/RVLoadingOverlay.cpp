/*
 * Keeps one spinner object active exactly when checking is allowed and no rewarded ad is
 * available, and turns it while it is enabled. Awake, OnEnable, the availability listener, the
 * owner's switch and the end of a shake all lead to CheckIfRVIsAvailable, which works the state
 * out afresh. The turning is an endless tween, started on enable and killed on disable.
 */
#include "game/economy/RVLoadingOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "game/economy/EconomyHost.h"
#include "game/ui/Feedback.h"

namespace sh::game {

void RVLoadingOverlay::Awake() {
    Subscribe();
    CheckIfRVIsAvailable();
}

void RVLoadingOverlay::OnEnable() {
    Subscribe();
    // Enabling resets the owner's switch, so an owner that wants the spinner hidden must call
    // SetChecking(false) again afterwards.
    canCheck = true;
    CheckIfRVIsAvailable();
}

void RVLoadingOverlay::Subscribe() {
    // Awake and OnEnable both come here; the flag keeps it to one listener per instance. A copied
    // overlay starts with the flag clear and so registers its own.
    if (subscribed_) return;
    subscribed_ = true;
    // The listener lives as long as the controller's event; it does nothing once we are gone.
    EconomyHost::Current().ListenForRvAvailability([self = handle<RVLoadingOverlay>()] {
        if (RVLoadingOverlay* o = self.Get()) o->CheckIfRVIsAvailable();
    });
}

void RVLoadingOverlay::CheckIfRVIsAvailable() {
    if (!_loadingOverlay) return;
    const bool show = canCheck && !EconomyHost::Current().RewardedAdAvailable();
    if (_loadingOverlay->activeSelf() != show) _loadingOverlay->SetActive(show);
}

void RVLoadingOverlay::SetChecking(bool on) {
    canCheck = on;
    CheckIfRVIsAvailable();
}

void RVLoadingOverlay::ShowShakeFeedback() {
    if (!_transformToShake) {
        CheckIfRVIsAvailable();
        return;
    }
    // Stops a shake still running on the transform, so quick repeated calls do not stack.
    motion::DOKill(_transformToShake);
    feedback::Wiggle(_transformToShake, [self = handle<RVLoadingOverlay>()] {
        if (RVLoadingOverlay* o = self.Get()) o->CheckIfRVIsAvailable();
    });
}

// Uses the hierarchy state, so a spinner that is switched on under an inactive parent counts as
// not shown.
bool RVLoadingOverlay::SpinnerShown() const {
    return _loadingOverlay && _loadingOverlay->activeInHierarchy();
}

void SpinnerMotion::OnEnable() {
    Transform* t = transform();
    motion::DOKill(t);
    // OnDisable can stop the turn at any angle, while the flips below aim at fixed angles counted
    // from 0.
    t->SetLocalEulerAngles({0, 0, 0});
    // Each loop turns a full round in two flips and ends where it began.
    Sequence s = Tweens::Main().NewSequence();
    s.Append(motion::DOLocalRotate(t, {0, 0, -180}, flipDuration, RotateMode::Beyond360).SetEase(Ease::InOutQuad));
    s.AppendInterval(pause);
    s.Append(motion::DOLocalRotate(t, {0, 0, -360}, flipDuration, RotateMode::Beyond360).SetEase(Ease::InOutQuad));
    s.AppendInterval(pause);
    s.SetLoops(kInfiniteLoops);
    // The endless sequence carries the transform as its target so that DOKill in OnDisable can
    // find it.
    s.SetTarget(t);
}

void SpinnerMotion::OnDisable() {
    motion::DOKill(transform());
}

}  // namespace sh::game
