/*
 * Drives the fades of the shop panel and the overlays around it, all linear and kFadeSeconds long.
 * What must follow a fade, such as switching off an overlay or the touch blocker, hangs on the
 * tween's completion. Game objects are captured there as handles, so one destroyed during the fade
 * is skipped.
 */
#include "game/skins/ShopScreenMotion.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"

namespace sh::game {

namespace {
constexpr float kFadeSeconds = 0.25f;
}

void FadeOverlay(CanvasGroup* g, float to, bool deactivateAtEnd) {
    if (!g) return;
    g->gameObject()->SetActive(true);
    // Presses are settled at the start of the fade, not its end: an overlay fading out stops
    // taking them at once.
    g->interactable = to > 0.5f;
    g->blocksRaycasts = to > 0.5f;
    motion::DOKill(g);
    auto tween = motion::DOFade(g, to, kFadeSeconds).SetEase(Ease::Linear);
    if (deactivateAtEnd) {
        Handle<GameObject> h = g->gameObject()->handle();
        tween.OnComplete([h] {
            if (GameObject* go = h.Get()) go->SetActive(false);
        });
    }
}

void FadeShopIn(CanvasGroup* panel, GameObject* touchBlocker) {
    if (!panel) {
        SetActive(touchBlocker, false);
        return;
    }
    panel->alpha = 0;
    Handle<GameObject> blocker = touchBlocker ? touchBlocker->handle() : Handle<GameObject>{};
    motion::DOFade(panel, 1, kFadeSeconds).SetEase(Ease::Linear).OnComplete([blocker] {
        if (GameObject* b = blocker.Get()) b->SetActive(false);
    });
}

void FadeShopOut(CanvasGroup* panel, std::function<void()> hidden) {
    if (panel)
        motion::DOFade(panel, 0, kFadeSeconds).SetEase(Ease::Linear).OnComplete(std::move(hidden));
    else
        hidden();
}

void SetActive(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace sh::game
