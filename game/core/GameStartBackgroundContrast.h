#pragma once
// The start screen's contrast cover (test setting `GameStartBackgroundContrastEnabled`): a
// shade laid over the level under the start screen's buttons, so they read clearly against a
// busy layout. It is up exactly when the setting is on, and fades away as play starts.

#include "engine/core/Behaviour.h"

namespace sh {
class CanvasGroup;
}

namespace sh::game {

class GameStartBackgroundContrast : public Behaviour {
public:
    CanvasGroup* canvasGroup = nullptr;

    // Shown on the start screen when the setting is on, hidden otherwise.
    void ShowFor(bool enabled);
    // Fades the cover to transparent over 0.5 s, then switches it off.
    void Hide();

    // "shown", "fading" or "hidden" (the state dump's `startScreen.contrastCover`).
    const char* State() const;

    void Awake() override;
    void OnDestroy() override;

private:
    bool fading_ = false;
};

}  // namespace sh::game
