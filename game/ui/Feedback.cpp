/*
 * Builds the shared interface motions as tweens and sequences on the main manager and returns
 * them, so that callers can chain on them or stop them. Starting poses are set at once, before the
 * first tick, while the rest plays over time. Callbacks that can outlive their object check its
 * alive token before touching it.
 */
#include "game/ui/Feedback.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace sh::game::feedback {

using namespace sh::motion;

Sequence Pulse(Transform* t, float peak, float half) {
    Sequence s = Tweens::Main().NewSequence();
    // Ends at scale 1 whatever the scale was before, so it suits objects that rest at 1.
    s.Append(DOScale(t, peak, half).SetEase(Ease::Linear))
        .Append(DOScale(t, 1.0f, half).SetEase(Ease::Linear));
    s.SetTarget(t);
    return s;
}

Sequence Wiggle(Transform* t, std::function<void()> done) {
    t->SetLocalEulerAngles({0, 0, -5});
    std::weak_ptr<bool> alive = t->gameObject()->aliveToken();
    Sequence s = Tweens::Main().NewSequence();
    // Three yoyo runs go -5 to 5, back to -5 and to 5 again, 0.15 s in all. The odd count ends
    // tilted, which is why the callback has to set the rotation to 0.
    s.Append(DOLocalRotate(t, {0, 0, 5}, 0.05f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo));
    s.AppendCallback([t, alive, done = std::move(done)] {
        auto a = alive.lock();
        if (a && *a) t->SetLocalEulerAngles({0, 0, 0});
        // Runs even when the object is gone, so `done` must guard whatever it uses.
        if (done) done();
    });
    s.SetTarget(t);
    return s;
}

Sequence PressBounce(Transform* t, float restScale, std::function<void()> done) {
    Sequence s = Tweens::Main().NewSequence();
    // Works from the given rest scale, not the current one, so a bounce restarted halfway does not
    // shrink the button for good. A rest of 1.2 dips to 1.08 and returns to 1.2.
    s.Append(DOScale(t, 0.9f * restScale, 0.05f).SetEase(Ease::Linear))
        .Append(DOScale(t, restScale, 0.05f).SetEase(Ease::Linear));
    if (done) s.AppendCallback(std::move(done));
    s.SetTarget(t);
    return s;
}

Tween PopIn(Transform* t, float duration) {
    // Zeroed now, so a panel just switched on is not seen at full size before the tween's first
    // step.
    t->SetLocalScale(Vec3::Zero());
    return DOScale(t, 1.0f, duration).SetEase(Ease::OutBack);
}

Tween PopOut(Transform* t, float duration) {
    return DOScale(t, 0.0f, duration).SetEase(Ease::InBack);
}

Tween Punch(Transform* t, float strength, float duration) {
    return DOPunchScale(t, Vec3::One() * strength, duration, 8, 0.8f);
}

Tween CountUp(Text* text, int64_t from, int64_t to, float duration,
              std::function<std::string(int64_t)> format) {
    std::weak_ptr<bool> alive = text->gameObject()->aliveToken();
    // The getter and the setter share this value on the heap because the tween outlives this call.
    auto progress = std::make_shared<float>(0.0f);
    auto write = [text, alive, from, to, format](float p) {
        auto a = alive.lock();
        if (!a || !*a) return;
        // From 100 to 250 at p 0.5 this gives 100 + 75 = 175. At the end `to` is used directly, so
        // large numbers lose nothing to floating-point rounding.
        int64_t v =
            p >= 1.0f ? to : from + static_cast<int64_t>(std::llround(static_cast<double>(to - from) * p));
        text->SetText(format(v));
    };
    // Shows `from` straight away instead of the old text. `format` must not be empty, since it is
    // called here.
    write(0.0f);
    return Tweens::Main()
        .To([progress] { return *progress; },
            [progress, write](float p) {
                *progress = p;
                write(p);
            },
            1.0f, duration)
        .SetEase(Ease::OutQuad)
        .SetTarget(text);
}

Sequence RiseAndFade(GameObject* banner) {
    banner->SetActive(true);
    Transform* t = banner->transform();
    auto* group = banner->GetComponent<CanvasGroup>();
    // Stops an earlier run on this banner, which would otherwise go on writing the same scale and
    // alpha.
    Tweens::Main().KillAll(banner);
    auto seq = Tweens::Main().NewSequence();
    seq.SetTarget(banner);
    if (t->childCount() > 0) {
        Transform* child = t->GetChild(0);
        Vec3 rest = child->localPosition();
        child->SetLocalPosition(rest - Vec3{0, 0.8f, 0});
        seq.Append(motion::DOLocalMoveY(child, rest.y, 1.1f).SetEase(Ease::Linear));
    } else {
        // Without a child to raise, the wait keeps the sequence at 1.1 s.
        seq.AppendInterval(1.1f);
    }
    t->SetLocalScale(Vec3::Zero());
    seq.Insert(0, motion::DOScale(t, Vec3::One(), 0.2f).SetEase(Ease::OutBack));
    if (group) {
        group->alpha = 0;
        seq.Insert(0, motion::DOFade(group, 1, 0.5f).SetEase(Ease::OutQuad));
        // Starts while the rise is still in its last 0.1 s and ends at 1.5 s, which sets the full
        // length; without a group the sequence ends at 1.1 s.
        seq.Insert(1.0f, motion::DOFade(group, 0, 0.5f).SetEase(Ease::InQuad));
    }
    return seq;
}

}  // namespace sh::game::feedback
