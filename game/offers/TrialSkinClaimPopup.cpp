/*
 * Delays the end screen while the player decides about the trial skin. TakeBanner parks the banner
 * and opens the popup; claiming through a rewarded video or declining both lead to Close, which
 * ends the trial and passes the banner on to endScreen. The open_ and closing_ flags guard this
 * path: open_ stays set until the closing timer fires, and closing_ rejects clicks and payouts
 * from the moment Close starts.
 */
#include "game/offers/TrialSkinClaimPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/skins/ShopManager.h"
#include "game/ui/Feedback.h"

namespace sh::game {

TrialSkinClaimPopup* TrialSkinClaimPopup::instance = nullptr;

void TrialSkinClaimPopup::Awake() {
    ClaimSceneInstance(instance, this);
}

void TrialSkinClaimPopup::OnDestroy() {
    ReleaseInstance(instance, this);
}

bool TrialSkinClaimPopup::TakeBanner(const EndBanner& banner) {
    GameManager* gm = GameManager::gm;
    // False leaves the banner with the caller. One arriving while the popup is open or closing is
    // refused too, so the parked banner is not overwritten.
    if (!gm || !gm->isHoleSkinTrialActive || open_ || closing_) return false;
    parked_ = banner;
    ShowTrialSkinClaimPopup(banner.levelIndex, static_cast<double>(banner.coins), banner.multiplier, banner.isWin,
                            banner.gems);
    return true;
}

void TrialSkinClaimPopup::ShowTrialSkinClaimPopup(int levelNumber, double coinsEarned, float multiplier, bool isWin,
                                                  double gemsEarned) {
    trial_levelNumber = levelNumber;
    trial_coinsEarned = coinsEarned;
    trial_multiplier = multiplier;
    trial_isWin = isWin;
    trial_gemsEarned = gemsEarned;
    open_ = true;
    Log::Info("trial skin: offered for keeps");
    // The shop keeps the trial image showing its ad-unlocked skin; without a picture the halo
    // stands alone rather than a blank square.
    if (trialHoleSkinImage) trialHoleSkinImage->gameObject()->SetActive(static_cast<bool>(trialHoleSkinImage->sprite));
    if (trialHoleSkinNoThanksButton) trialHoleSkinNoThanksButton->SetActive(false);
    if (trialHoleSkinClaimPanel) trialHoleSkinClaimPanel->SetActive(true);
    if (trialHoleSkinClaimPopup) {
        // An earlier tween would fight the new one over the scale.
        motion::DOKill(trialHoleSkinClaimPopup);
        trialHoleSkinClaimPopup->SetLocalScale(Vec3::Zero());
        motion::DOScale(trialHoleSkinClaimPopup, 1.0f, 0.2f).SetEase(Ease::OutBack);
    }
    AdsAnalyticsService::Instance().RewardedAdSuggested("MysteryBox");
    const float delay = GameManager::gm ? GameManager::gm->noThanksDelay : 1.5f;
    // The name lets Close cancel the wait, so the button cannot appear during closing.
    Invoke("EnableTrialSkinNoThanksButton", delay, [this] { EnableTrialSkinNoThanksButton(); });
}

void TrialSkinClaimPopup::EnableTrialSkinNoThanksButton() {
    if (!open_ || closing_ || !trialHoleSkinNoThanksButton) return;
    trialHoleSkinNoThanksButton->SetActive(true);
    feedback::PopIn(trialHoleSkinNoThanksButton->transform(), 0.2f);
}

void TrialSkinClaimPopup::TrialSkinClaimClicked() {
    if (!open_ || closing_ || !GameManager::gm) return;
    Handle<TrialSkinClaimPopup> self = handle<TrialSkinClaimPopup>();
    GameManager::gm->ShowRV(
        [self] {
            if (TrialSkinClaimPopup* p = self.Get()) p->TrialSkinRVCallback();
        },
        "MysteryBox");
}

void TrialSkinClaimPopup::TrialSkinRVCallback() {
    // The skin is handed over once: a second payout, or one after the popup closed, does nothing.
    if (!open_ || closing_) return;
    claimed = true;
    // The wired shop wins; the scene's instance is the fallback.
    if (ShopManager* s = shop ? shop : ShopManager::instance) s->TrialSkinClaimed();
    Log::Info("trial skin: claimed for keeps");
    Close();
}

void TrialSkinClaimPopup::TrialSkinNoThanksClicked() {
    if (!open_ || closing_) return;
    Close();
}

void TrialSkinClaimPopup::Close() {
    // Set first, so a second click or a late payout during the 0.2 s wait cannot close twice.
    closing_ = true;
    CancelInvoke("EnableTrialSkinNoThanksButton");
    if (trialHoleSkinNoThanksButton) trialHoleSkinNoThanksButton->SetActive(false);
    if (trialHoleSkinClaimPopup) {
        motion::DOKill(trialHoleSkinClaimPopup);
        trialHoleSkinClaimPopup->SetLocalScale(Vec3::Zero());
    }
    Invoke("CloseTrialPopup", 0.2f, [this] {
        if (trialHoleSkinClaimPanel) trialHoleSkinClaimPanel->SetActive(false);
        // Cleared before endScreen runs: if that calls TakeBanner again, the answer is false and
        // the popup does not reopen.
        if (GameManager::gm) GameManager::gm->isHoleSkinTrialActive = false;
        open_ = false;
        // The parked copy carries the banner's other fields; the five figures come back from the
        // trial_ members, so edits made there while the popup is open count. The casts drop
        // fractions, 12.9 gems becoming 12.
        EndBanner banner = parked_;
        banner.levelIndex = trial_levelNumber;
        banner.coins = static_cast<int64_t>(trial_coinsEarned);
        banner.multiplier = trial_multiplier;
        banner.isWin = trial_isWin;
        banner.gems = static_cast<int>(trial_gemsEarned);
        if (endScreen) endScreen(banner);
        closing_ = false;
    });
}

}  // namespace sh::game
