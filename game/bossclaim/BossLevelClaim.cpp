/*
 * Runs the offer of a boss fight in return for a rewarded video. ShowBossLevelClaimPanel fills in
 * and opens the panel, and either the video's callback or the decline button records the answer in
 * GameManager and in the save, then closes it. The open_ flag guards all of these steps: it is set
 * on showing and cleared as soon as hiding begins, so late presses and callbacks are ignored.
 */
#include "game/bossclaim/BossLevelClaim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/qa/StateDump.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"

namespace sh::game {

BossLevelClaim* BossLevelClaim::instance = nullptr;

void BossLevelClaim::Awake() {
    ClaimSceneInstance(instance, this);
    // The callback captures this object, so OnDestroy has to withdraw it.
    StateDump::Publish(this, "bossLevelClaim", [this] { return StateDump::Value(std::string(answer_)); });
}

void BossLevelClaim::OnDestroy() {
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

void BossLevelClaim::ShowBossLevelClaimPanel() {
    if (!bossLevelClaimPanel) return;
    open_ = true;
    answer_ = "open";
    GameManager* gm = GameManager::gm;
    if (levelText && gm) {
        std::string format =
            LocalizationManager::Instance ? LocalizationManager::Instance->GetTextInCurrentLanguage("LevelNumber") : "";
        // A missing or untranslated text without the placeholder is replaced, because the next
        // line needs "{0}" to be found. Level 12 then gives "LEVEL 12".
        if (format.find("{0}") == std::string::npos) format = "LEVEL {0}";
        format.replace(format.find("{0}"), 3, std::to_string(gm->visualLevelNumber()));
        levelText->SetText(format);
    }
    // Stays null when the look-up, the game manager or the level manager is absent, and the drawn
    // figure is shown instead.
    SpriteRef picture = fetchPortrait && gm && gm->levelManager ? fetchPortrait(gm->levelManager->level) : nullptr;
    if (portrait) {
        portrait->sprite = picture;
        portrait->gameObject()->SetActive(picture != nullptr);
    }
    if (drawnPortrait) drawnPortrait->SetActive(picture == nullptr);
    bossLevelClaimPanel->SetActive(true);
    if (claimButton) claimButton->SetActive(true);
    if (bossLevelnoThanksButton) bossLevelnoThanksButton->SetActive(false);
    if (popup) {
        // A closing animation may still be running, and its completion would switch the reopened
        // panel off.
        motion::DOKill(popup);
        popup->SetLocalScale(Vec3::Zero());
        motion::DOScale(popup, Vec3::One(), 0.3f).SetEase(Ease::OutBack);
    }
    // Drops a timer left from an earlier showing, so the decline button does not appear too soon.
    CancelInvoke("EnableNoThanksButton");
    Invoke("EnableNoThanksButton", gm ? gm->noThanksDelay : 1.5f, [this] { EnableNoThanksButton(); });
}

void BossLevelClaim::EnableNoThanksButton() {
    // The timer can fire after an answer was given, so the open state is checked again.
    if (!open_ || !bossLevelnoThanksButton) return;
    bossLevelnoThanksButton->SetActive(true);
    Transform* t = bossLevelnoThanksButton->transform();
    t->SetLocalScale(Vec3::Zero());
    motion::DOScale(t, Vec3::One(), 0.2f).SetEase(Ease::OutBack);
}

void BossLevelClaim::BossLevelClaimClicked() {
    if (!open_) return;
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    // Nothing is recorded yet: without the callback the panel stays open and unanswered. The
    // handle covers this object being destroyed while the video plays.
    gm->ShowRV([h = handle<BossLevelClaim>()] {
        if (BossLevelClaim* self = h.Get()) self->BossLevelRVCallback();
    }, kPlacement);
}

void BossLevelClaim::BossLevelRVCallback() {
    if (!open_) return;  // a second payout of the same ad changes nothing
    if (GameManager* gm = GameManager::gm) gm->isBossLevel = true;
    SaveManager::SaveInt(GameManager::KEY_BOSS_LEVEL_ACTIVE, 1);
    answer_ = "claimed";
    Log::Info("Boss level claimed");
    HidePanel();
}

void BossLevelClaim::BossLevelNoThanksClicked() {
    if (!open_) return;
    if (GameManager* gm = GameManager::gm) gm->isBossLevel = false;
    // Saving 0 stores the refusal as an answer and also replaces a 1 left from an earlier level.
    SaveManager::SaveInt(GameManager::KEY_BOSS_LEVEL_ACTIVE, 0);
    answer_ = "declined";
    HidePanel();
}

void BossLevelClaim::HidePanel() {
    // Cleared before the animation starts, so a second press during the 0.2 s shrink has no
    // effect.
    open_ = false;
    CancelInvoke("EnableNoThanksButton");
    // With no card to animate, the holder is switched off at once.
    if (!popup) {
        if (bossLevelClaimPanel) bossLevelClaimPanel->SetActive(false);
        return;
    }
    // The holder keeps taking presses until the card is gone, so the answering tap never
    // starts play underneath.
    motion::DOKill(popup);
    GameObject* panel = bossLevelClaimPanel;
    motion::DOScale(popup, Vec3::Zero(), 0.2f).SetEase(Ease::InBack).OnComplete([panel] {
        if (panel) panel->SetActive(false);
    });
}

}  // namespace sh::game
