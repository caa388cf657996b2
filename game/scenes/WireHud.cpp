// The level's heads-up display: the timer face, the restart and zoom buttons and the bonus
// level's caption.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/GameLayers.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/hole/PlayerController.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/MetaBuilders.h"
#include "game/services/LanguageChangeListener.h"
#include "game/ui/UiElements.h"

namespace sh::game {

void WireHud(GameBuild& b) {
    GameManager& gm = *b.gm;
    HudParts hud = BuildHud(b.world, b.canvas,
                            {[] {
                                 if (GameManager::gm) GameManager::gm->RestartGameClicked();
                             },
                             [] {
                                 if (GameManager::gm && GameManager::gm->cam)
                                     GameManager::gm->cam->ZoomOutButton();
                             }});
    gm.timerDisplay.timerText = hud.timerText;
    if (hud.timerText) gm.timerDisplay.textColor = hud.timerText->color;
    gm.timerDisplay.fillImage = hud.timerFill;
    gm.timerDisplay.pulseTarget = hud.timerPulse;
    gm.timerDisplay.root = hud.timerRoot;
    gm.restartButton = hud.restartButton.root;
    gm.zoomButton = hud.zoomButton.root;
    // The zoom toggle works on the start screen too: on the upgrade-button layer, a press on it
    // zooms without starting play.
    if (const int layer = Layers::NameToLayer(layers::kUpgradeButtonName); layer >= 0 && hud.zoomButton.root)
        SetLayerInTree(hud.zoomButton.root, layer);
    gm.bonusLevelText = hud.bonusLevelText;
    // The timer upgrade's gain rises beside the timer on the start screen.
    if (hud.timerRoot) {
        GameObject* plus = UiElement(b.world, hud.timerRoot->transform(), "TimerUpgradeText", {1.0f, 0.5f},
                                     {200, 100}, {110, 0});
        plus->AddComponent<CanvasGroup>()->alpha = 0;
        gm.timerUpgradeText = UiText(b.world, plus->transform(), "Label", "", 64, {0.5f, 0.5f}, {200, 100});
        gm.timerUpgradeText->color = Color(0.55f, 1.0f, 0.45f);
        plus->SetActive(false);
    }
    if (hud.bonusLevelText)
        hud.bonusLevelText->gameObject()->AddComponent<LanguageChangeListener>(
            [&gm] { gm.RefreshBonusLevelText(); });
    // Growing into the table's last two sizes shrinks the timer face's first part a little.
    b.hole->onSizeStage.Subscribe([&gm](const SizeStage& stage) {
        constexpr int kSizes = static_cast<int>(GameManager::upgradeScales.size());
        Transform* face = gm.timerDisplay.pulseTarget;
        if (!stage.grown || stage.boosted || stage.holeLevel <= kSizes - 1 || !face || face->childCount() == 0)
            return;
        Transform* first = face->GetChild(0);
        motion::DOScale(first, first->localScale() / 1.25f, 0.1f).SetEase(Ease::Linear);
    });
}

}  // namespace sh::game
