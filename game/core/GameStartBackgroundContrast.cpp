/*
 * The cover's state lives in two places, the object's active flag and `fading_`, and State reads
 * both. ShowFor sets them outright, while Hide starts a fade that clears them when it ends.
 */
#include "game/core/GameStartBackgroundContrast.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "game/qa/StateDump.h"

namespace sh::game {

void GameStartBackgroundContrast::Awake() {
    StateDump::Publish(this, "startScreen.contrastCover", [this] { return StateDump::Value(std::string(State())); });
}

void GameStartBackgroundContrast::OnDestroy() {
    StateDump::Withdraw(this);
}

const char* GameStartBackgroundContrast::State() const {
    if (!gameObject()->activeSelf()) return "hidden";
    return fading_ ? "fading" : "shown";
}

void GameStartBackgroundContrast::ShowFor(bool enabled) {
    fading_ = false;
    if (canvasGroup) {
        // A fade left running would keep lowering the alpha and then switch the cover off again.
        motion::DOKill(canvasGroup);
        canvasGroup->alpha = 1;
    }
    gameObject()->SetActive(enabled);
}

void GameStartBackgroundContrast::Hide() {
    if (!gameObject()->activeSelf() || fading_) return;
    if (!canvasGroup) {
        gameObject()->SetActive(false);
        return;
    }
    fading_ = true;
    // The fade can outlive this component, so the callback holds a handle and checks it first.
    motion::DOFade(canvasGroup, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([h = handle<GameStartBackgroundContrast>()] {
        if (!h) return;
        h->fading_ = false;
        h->gameObject()->SetActive(false);
    });
}

}  // namespace sh::game
