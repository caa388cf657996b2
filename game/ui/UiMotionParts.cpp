/*
 * Plays a show-and-hide effect when an object is enabled, and puts an element last among its
 * siblings at start.
 */
#include "game/ui/UiMotionParts.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "game/ui/Feedback.h"

namespace sh::game {

void PopOnEnable::OnEnable() {
    Transform* t = transform();
    motion::DOKill(t);
    Graphic* g = gameObject()->GetComponent<Graphic>();
    if (g) {
        motion::DOKill(g);
        // An earlier run may have left it faded to 0.
        g->color.a = 1;
    }
    // A handle rather than a pointer, since the object may be gone when the callback runs.
    Handle<GameObject> self = gameObject()->handle();
    Sequence s = Tweens::Main().NewSequence();
    s.Append(feedback::PopIn(t, popDuration)).AppendInterval(hold);
    if (g) s.Append(motion::DOFade(g, 0, fadeDuration));
    s.AppendCallback([self] {
        if (GameObject* go = self.Get()) go->SetActive(false);
    });
    s.SetTarget(t);
}

void PopOnEnable::OnDisable() {
    motion::DOKill(transform());
}

void KeepOnTop::Start() {
    transform()->SetAsLastSibling();
}

}  // namespace sh::game
