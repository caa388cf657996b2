/*
 * Drives the teaching from saved counters. Once the tutorial level is complete, CheckForOnboarding
 * reads how many steps were taken and teaches the next upgrade, or asks the rules in
 * OnboardingRules whether to push a paid one, or clears the overlay. IncrementOnboarding closes a
 * free step and ResetSessionsWithoutUpgrade handles other purchases; both lead back to
 * CheckForOnboarding. teaching_, forced_ and pointed_ hold what is shown at the moment. The
 * power-up introduction is a separate show and hide pair with its own saved flag, held back until
 * the steps are done.
 */
#include "game/onboarding/OnboardingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/motion/Motion.h"
#include "engine/time/UtcClock.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/onboarding/OnboardingRules.h"
#include "game/powerups/Powerup.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/UiSpace.h"

namespace sh::game {

OnboardingManager* OnboardingManager::instance = nullptr;

namespace {

// Skips a null object, and one whose own flag already matches, so repeated calls do not activate
// it again.
void Show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// The lower bound of 0 matters: the step count is used directly as an index into upgradeButtons.
int LoadCount(const char* key) {
    return LoadIntInRange(key, 0, 0, kMaxSavedCount);
}

}  // namespace

void OnboardingManager::Awake() {
    ClaimSceneInstance(instance, this);
    StateDump::Publish(this, "onboarding.step", [] { return StateDump::Value(int64_t{LoadCount(KEY_ONBOARDING)}); });
    StateDump::Publish(this, "onboarding.teaching", [this] {
        // A forced push runs with teaching_ at -1, so without forced_ it would read as "none".
        const char* what = forced_ ? "forced" : teaching_ >= 0 ? "free" : "none";
        return StateDump::Value(std::string(what));
    });
    StateDump::Publish(this, "onboarding.powerupIntro", [this] {
        return StateDump::Value(std::string(powerupIntroOpen_ ? "open"
                                            : LoadCount(KEY_POWERUP_ONBOARDING) == 1 ? "answered"
                                                                                      : "not shown"));
    });
    StateDump::Publish(this, "onboarding.sessionsWithoutUpgrade",
                       [] { return StateDump::Value(int64_t{LoadCount(KEY_SESSIONS_WITHOUT_UPGRADE)}); });
}

void OnboardingManager::OnDestroy() {
    // The published readers capture `this`, so they have to be withdrawn before the object goes
    // away.
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

bool OnboardingManager::IsOnboardingDone() const {
    // Teaching follows the tutorial level: a player who reached a level without it (the
    // development jump to a level) is not taught, and the start screen treats them as taught.
    if (!SaveManager::LoadBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, false)) return true;
    // With three buttons, a saved count of 2 still has a step to teach and 3 is done.
    return onboarding::IsOnboardingDone(LoadCount(KEY_ONBOARDING), static_cast<int>(upgradeButtons.size()));
}

void OnboardingManager::CheckForOnboarding() {
    // Teaching follows the tutorial level (see IsOnboardingDone).
    if (!SaveManager::LoadBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, false)) return;
    sessionsWithoutUpgrade = LoadCount(KEY_SESSIONS_WITHOUT_UPGRADE);
    // The number of steps taken is also the index of the next button to teach: 0 teaches the
    // first, and a count equal to the number of buttons goes on to the forced upgrades.
    const int s = LoadCount(KEY_ONBOARDING);
    IncrementalUpgrade* chosen = nullptr;
    if (s < static_cast<int>(upgradeButtons.size())) {
        chosen = upgradeButtons[s];
        if (!chosen) return;
        forced_ = false;
        teaching_ = s;
        Show(onboardingOverlayPanel, true);
        tutorialStep = chosen->upgradeName;
        // With no saved first launch the current time stands in, giving 0 seconds; a clock set
        // back to before the launch is clamped to 0 as well. A difference of 90500 ms is reported
        // as 90.
        const int64_t first = SaveManager::KeyExists(GameManager::KEY_FIRST_LAUNCH_TIME)
                                  ? LoadDateInRange(GameManager::KEY_FIRST_LAUNCH_TIME)
                                  : UtcClock::NowMs();
        const float since = static_cast<float>(std::max<int64_t>(UtcClock::NowMs() - first, 0) / 1000);
        AdsAnalyticsService::Instance().DesignEvent("Tutorial:" + tutorialStep + ":Started", since);
        // This method can run again during the same step; cancelling first keeps one ticker, or
        // stepDuration would grow faster than once a second.
        CancelInvoke("UpdateStepDuration");
        InvokeRepeating("UpdateStepDuration", 1, 1, [this] { ++stepDuration; });
        // The order makes the stacking: the panel comes forward, the overlay covers its contents,
        // the button rises above the overlay, and PointHandAt puts the hand on top. Raising the
        // button before the overlay would leave it dimmed.
        if (bringToFront && upgradePanel) bringToFront(upgradePanel->transform());
        if (onboardingOverlayPanel) onboardingOverlayPanel->transform()->SetAsLastSibling();
        chosen->InitForOnboarding(true);
        chosen->transform()->SetAsLastSibling();
    } else {
        teaching_ = -1;
        const ABTestValues& t = ABTest::Current();
        GameManager* gm = GameManager::gm;
        IncrementalUpgrade* cheapest = FetchCheapestUpgrade();
        onboarding::ForcedUpgradeState st;
        st.sessionsWithoutUpgrade = sessionsWithoutUpgrade;
        st.levelIndex = gm && gm->levelManager ? gm->levelManager->level : 0;
        st.forcedCount = LoadCount(KEY_UPGRADE_FORCED_COUNT);
        st.shownThisScene = hasShownForcedUpgrade;
        // Only a flag for the rules: 0 means there is an upgrade to push, -1 none. It is not an
        // index into upgradeButtons.
        st.cheapest = cheapest ? 0 : -1;
        st.cost = cheapest ? cheapest->PriceInCoins() : 0;
        st.coins = gm && gm->coinManager ? gm->coinManager->GetTotalCurrencyOwned() : 0;
        const onboarding::ForcedUpgradeSettings settings{t.forced_upgrade_frequency, t.forced_upgrade_type,
                                                         t.forced_upgrade_max_times, t.forced_upgrade_max_levels};
        if (!onboarding::ShowsForcedUpgrade(settings, st)) {
            DisableOverlay();
            return;
        }
        // Counted once per scene: a count of 1 is saved as 2 at the first push, and further pushes
        // in the same scene leave it there.
        if (!hasShownForcedUpgrade) SaveManager::SaveInt(KEY_UPGRADE_FORCED_COUNT, st.forcedCount + 1);
        hasShownForcedUpgrade = completeCurrentUpgradeSet = true;
        forced_ = true;
        // Not null here, because ShowsForcedUpgrade refuses a state whose cheapest is -1.
        chosen = cheapest;
        if (bringToFront && upgradePanel) bringToFront(upgradePanel->transform());
        Show(onboardingOverlayPanel, true);
        if (onboardingOverlayPanel) onboardingOverlayPanel->transform()->SetAsLastSibling();
        chosen->InitForOnboarding(false);
        chosen->transform()->SetAsLastSibling();
        Log::Info("onboarding: ", chosen->upgradeName, " pushed after ", sessionsWithoutUpgrade, " plays without an upgrade");
    }
    pointed_ = chosen;
    PointHandAt(onboardingOverlayPanelHand, chosen->transform());
}

void OnboardingManager::PointHandAt(Transform* hand, Transform* target) {
    if (!hand || !target) return;
    hand->gameObject()->SetActive(true);
    hand->SetAsLastSibling();
    auto* h = hand->gameObject()->GetComponent<RectTransform>();
    auto* t = target->gameObject()->GetComponent<RectTransform>();
    if (h && t) {
        // Over the button, a little below its centre like a fingertip: its horizontal place,
        // the hand's own height.
        const Vec2 over = AnchoredPositionOver(t, hand->parent());
        // A button at x 120 puts the hand at x 170.
        h->anchoredPosition = {over.x + 50, h->anchoredPosition.y};
    }
    // The pulse loops without end, so the one from an earlier call is stopped and the scale
    // restored before a new one starts.
    motion::DOKill(hand);
    hand->SetLocalScale(Vec3::One());
    motion::DOScale(hand, Vec3{0.85f, 0.85f, 1}, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

// Closes the current free step. The new count must be saved before CheckForOnboarding, which reads
// it back to pick the next button, and the duration is reported before it is zeroed for that step.
void OnboardingManager::IncrementOnboarding() {
    const int s = LoadCount(KEY_ONBOARDING);
    if (s < static_cast<int>(upgradeButtons.size()) && upgradeButtons[s]) upgradeButtons[s]->StopOnboarding();
    SaveManager::SaveInt(KEY_ONBOARDING, s + 1);
    AdsAnalyticsService::Instance().DesignEvent("Tutorial:" + tutorialStep + ":Completed", static_cast<float>(stepDuration));
    CancelInvoke("UpdateStepDuration");
    stepDuration = 0;
    CheckForOnboarding();
}

// Does not clear the count itself. The saved count goes to 0 when CheckForOnboarding ends in
// DisableOverlay; until then it stays, so another affordable upgrade can be pushed right after the
// one just bought.
void OnboardingManager::ResetSessionsWithoutUpgrade() {
    hasUpgradedThisSession = true;
    // A free step's purchase goes on to the next step through IncrementOnboarding.
    if (teaching_ >= 0 && !forced_) return;
    if (forced_ && pointed_) pointed_->StopOnboarding();
    CheckForOnboarding();
}

void OnboardingManager::IncrementSessionsWithoutUpgrade() {
    if (hasUpgradedThisSession) return;
    // Only the saved count rises; the sessionsWithoutUpgrade field follows at the next
    // CheckForOnboarding that loads it.
    SaveManager::SaveInt(KEY_SESSIONS_WITHOUT_UPGRADE, LoadCount(KEY_SESSIONS_WITHOUT_UPGRADE) + 1);
}

void OnboardingManager::ResetSessionsWithoutUpgradePlayerPref() {
    sessionsWithoutUpgrade = 0;
    SaveManager::SaveInt(KEY_SESSIONS_WITHOUT_UPGRADE, 0);
}

void OnboardingManager::DisableOverlay() {
    Show(onboardingOverlayPanel, false);
    // The hand is an object of its own with an endless pulse, so hiding the overlay is not enough.
    if (onboardingOverlayPanelHand) {
        motion::DOKill(onboardingOverlayPanelHand);
        onboardingOverlayPanelHand->gameObject()->SetActive(false);
    }
    teaching_ = -1;
    forced_ = false;
    pointed_ = nullptr;
    if (hasUpgradedThisSession) ResetSessionsWithoutUpgradePlayerPref();
}

IncrementalUpgrade* OnboardingManager::FetchCheapestUpgrade() const {
    std::vector<onboarding::UpgradeOffer> offers;
    // A null button is offered as being at its top level, not left out: the offers keep the same
    // indexes as upgradeButtons, and the rules do not return a choice at its top level.
    for (IncrementalUpgrade* u : upgradeButtons)
        offers.push_back({u ? u->PriceInCoins() : 0, !u || u->IsMaxLevel()});
    const int i = onboarding::FetchCheapestUpgrade(offers);
    return i < 0 ? nullptr : upgradeButtons[i];
}

// The saved flag is written by HidePowerupOnboarding, not here, so an introduction that was never
// answered can be shown again.
void OnboardingManager::ShowPowerupOnboarding() {
    if (!IsOnboardingDone() || LoadCount(KEY_POWERUP_ONBOARDING) != 0 || !magnetPowerup) return;
    if (bringToFront && powerupPanel) bringToFront(powerupPanel->transform());
    Show(powerupOverlayPanel, true);
    if (powerupOverlayPanel) powerupOverlayPanel->transform()->SetAsLastSibling();
    magnetPowerup->InitForOnboarding();
    powerupIntroOpen_ = true;
    PointHandAt(powerupOverlayPanelHand, magnetPowerup->transform());
    // Has to follow PointHandAt, which would overwrite x with its own offset. A button at (100,
    // 200) puts the hand at (185, 115).
    if (auto* h = powerupOverlayPanelHand ? powerupOverlayPanelHand->gameObject()->GetComponent<RectTransform>() : nullptr) {
        // The power-ups stand in a column: the hand points from beside the button.
        const Vec2 over = AnchoredPositionOver(magnetPowerup->gameObject()->GetComponent<RectTransform>(),
                                               powerupOverlayPanelHand->parent());
        h->anchoredPosition = {over.x + 85, over.y - 85};
    }
}

void OnboardingManager::HidePowerupOnboarding() {
    // Returns only when the introduction is both closed and recorded. A call before it was ever
    // shown still saves 1, after which ShowPowerupOnboarding does nothing.
    if (!powerupIntroOpen_ && LoadCount(KEY_POWERUP_ONBOARDING) == 1) return;
    SaveManager::SaveInt(KEY_POWERUP_ONBOARDING, 1);
    powerupIntroOpen_ = false;
    Show(powerupOverlayPanel, false);
    if (powerupOverlayPanelHand) {
        motion::DOKill(powerupOverlayPanelHand);
        powerupOverlayPanelHand->gameObject()->SetActive(false);
    }
}

// The power-up introduction takes precedence over an upgrade. pointed_ alone is not enough: with
// its overlay hidden, nothing is being asked of the player.
GameObject* OnboardingManager::PointedAt() const {
    if (powerupIntroOpen_ && magnetPowerup) return magnetPowerup->gameObject();
    if (pointed_ && onboardingOverlayPanel && onboardingOverlayPanel->activeInHierarchy()) return pointed_->gameObject();
    return nullptr;
}

bool OnboardingManager::OverlayShown() const {
    // The overlays sit inside panels, so one left switched on in a hidden panel does not count.
    return (onboardingOverlayPanel && onboardingOverlayPanel->activeInHierarchy()) ||
           (powerupOverlayPanel && powerupOverlayPanel->activeInHierarchy());
}

}  // namespace sh::game
