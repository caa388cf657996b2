/*
 * Pulses a list of elements in turn while the object is enabled, with Rest bringing them back to
 * scale 1 at both ends.
 */
#include "game/monetization/StarterPackAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/tween/Ease.h"

namespace sh::game {

using namespace sh::motion;

void StarterPackAnimation::OnEnable() {
    Rest();
    InvokeRepeating("StarterPackPulse", 0, kPeriod, [this] { Round(); });
}

void StarterPackAnimation::OnDisable() {
    // Named calls go on while the object is hidden: the pulse stops here.
    CancelInvoke("StarterPackPulse");
    // Cancelling stops only further rounds; Rest kills the tweens already queued by the last one.
    Rest();
}

void StarterPackAnimation::Round() {
    for (size_t i = 0; i < _animatedElements.size(); ++i) {
        Transform* t = _animatedElements[i];
        if (!t) continue;
        const float lag = 0.1f * static_cast<float>(i);
        // Element 3 has a lag of 0.3 s: it grows from 1.3 to 1.5 s and is back by 1.7 s, inside
        // the 3 s round.
        DOScale(t, 1.1f, 0.2f).SetDelay(1.0f + lag).SetEase(Ease::Linear);
        DOScale(t, 1.0f, 0.2f).SetDelay(1.2f + lag).SetEase(Ease::Linear);
    }
}

void StarterPackAnimation::Rest() {
    for (Transform* t : _animatedElements) {
        if (!t) continue;
        DOKill(t);
        t->SetLocalScale({1, 1, 1});
    }
}

}  // namespace sh::game
