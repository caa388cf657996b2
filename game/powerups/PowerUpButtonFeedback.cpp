#include "game/powerups/PowerUpButtonFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Feedback.h"
#include "game/ui/FlyToUi.h"
#include "game/ui/UiSpace.h"

namespace sh::game {

void PowerUpButtonFeedback::Fly(Vec2 position, int amount) {
    if (amount <= 0) return;
    if (!visualTemplate || !_2DObjectParent) {
        Log::Warning("power-ups: ", gameObject()->name(), " has no flight icon; ", amount, " won without a flight");
        return;
    }
    // Converted into the flight layer's coordinates, because the button may sit under another
    // parent. Without a target the icons go to (0, 0).
    const Vec2 target = visualTarget ? AnchoredPositionOver(visualTarget, _2DObjectParent) : Vec2{0, 0};
    if (fakeButtonVisual) {
        if (auto* rt = fakeButtonVisual->GetComponent<RectTransform>()) rt->anchoredPosition = target;
    }
    for (int i = 0; i < amount; ++i) {
        GameObject* icon = world().Instantiate(*visualTemplate, _2DObjectParent);
        auto* rt = icon->GetComponent<RectTransform>();
        auto* mover = icon->GetComponent<Move2DObjectToUI>();
        if (rt) rt->anchoredPosition = position;
        icon->SetActive(true);
        // An icon that cannot fly is removed before it is counted, since no landing would ever
        // lower inFlight_ for it.
        if (!mover || !rt) {
            icon->SetActive(false);
            world().Destroy(icon);
            continue;
        }
        if (fakeButtonVisual) {
            fakeButtonVisual->SetActive(true);
            motion::DOKill(fakeButtonVisual->transform());
            fakeButtonVisual->transform()->SetLocalScale(Vec3::One());
            fakeButtonVisual->transform()->SetAsLastSibling();
        }
        ++inFlight_;
        // The landing comes later, when this component or the icon may be gone; handles let the
        // callback check both, where raw pointers could dangle.
        Handle<PowerUpButtonFeedback> self = handle<PowerUpButtonFeedback>();
        Handle<GameObject> h = icon->handle();
        mover->SetTarget(target, true, [self, h] {
            PowerUpButtonFeedback* f = self.Get();
            GameObject* o = h.Get();
            if (f && o) f->Arrived(o);
        }, false);
    }
}

void PowerUpButtonFeedback::Arrived(GameObject* icon) {
    --inFlight_;
    icon->SetActive(false);
    world().Destroy(icon);
    // Landings closer together than 0.05 s share one tick; onIconArrived still runs for each.
    if (_canPlayHaptic) {
        Haptics::Play(HapticKind::LightImpact);
        _canPlayHaptic = false;
        CancelInvoke("EnableHaptic");
        Invoke("EnableHaptic", 0.05f, [this] { _canPlayHaptic = true; });
    }
    if (onIconArrived) onIconArrived();
    if (GameObject* fake = fakeButtonVisual) {
        Transform* t = fake->transform();
        motion::DOKill(t);
        motion::DOScale(t, 0.0f, 0.3f).SetEase(Ease::Linear).OnComplete([h = fake->handle()] {
            if (GameObject* o = h.Get()) o->SetActive(false);
        });
    }
}

void PowerUpButtonFeedback::Shake() {
    Transform* t = visualTarget ? visualTarget->transform() : transform();
    // Stops a wobble still running, so quick repeated refusals do not work against each other.
    motion::DOKill(t);
    feedback::Wiggle(t);
}

}  // namespace sh::game
