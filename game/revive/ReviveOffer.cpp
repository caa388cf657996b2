/*
 * Runs the offer to revive after a failed attempt, from the card and its countdown to the resumed
 * level. StartRevive launches CheckForRevive, which works out the seconds on offer, shows the card
 * and lets it expire. An owned revive, gems or a video all lead to Grant, which starts
 * RevivePlayer; declining goes straight to ClosePanel. Clicks and late callbacks are checked
 * against state, so only an open offer can be answered, and isReviveActive drops as soon as the
 * outcome is settled.
 */
#include "game/revive/ReviveOffer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/hole/PlayerController.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/Feedback.h"
#include "game/ui/UiArt.h"

namespace sh::game {

ReviveOffer* ReviveOffer::instance = nullptr;

namespace {

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Uses the fallback sprite tag when the art lookup gives an empty one.
std::string IconTag(const char* name, const char* fallback) {
    std::string tag = UiArt::Tag(name);
    return tag.empty() ? std::string(fallback) : tag;
}

// The seconds of the countdown for the offer's settings and the share reached.
revive::ReviveDurations Durations(const ABTestValues& s) {
    return {s.revive_duration_25, s.revive_duration_50, s.revive_duration_75, s.revive_duration_100};
}

}  // namespace

const char* ReviveOffer::StateName(State s) {
    switch (s) {
        case State::Open: return "open";
        case State::Granted: return "granted";
        case State::Declined: return "declined";
        case State::Expired: return "expired";
        default: return "closed";
    }
}

void ReviveOffer::Awake() {
    ClaimSceneInstance(instance, this);
    StateDump::Publish(this, "revive.state", [this] { return StateDump::Value(std::string(StateName(state))); });
    StateDump::Publish(this, "revive.seconds", [this] { return StateDump::Value(static_cast<int64_t>(reviveValue)); });
    // Read from the GameManager rather than from state; without a GameManager it reports false.
    StateDump::Publish(this, "revive.granted",
                       [] { return StateDump::Value(GameManager::gm && GameManager::gm->isReviveGranted); });
}

void ReviveOffer::OnDestroy() {
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

void ReviveOffer::StartRevive() {
    // A second call while an offer is running is ignored, so two countdown routines never share
    // the card.
    if (isReviveActive) return;
    isReviveActive = true;
    state = State::Open;
    // The routine is kept so that ClosePanel can stop the countdown once the player has answered.
    reviveRoutine_ = StartCoroutine(CheckForRevive());
}

Routine ReviveOffer::CheckForRevive() {
    GameManager* gm = GameManager::gm;
    const ABTestValues& s = ABTest::Current();
    const float power = gm && gm->pc ? gm->pc->totalPower : 0;
    const int required = gm ? gm->powerRequiredForThisLevel : 0;
    // A firstStarPercent callback, when set, takes the place of the value from the settings.
    const int firstStar = firstStarPercent ? firstStarPercent() : s.star_system_percent_1;
    progress = revive::ProgressFraction(power, required, s.is_star_system_active, firstStar);
    // Worked out once per offer and kept: the seconds printed on the card are the ones
    // RevivePlayer later hands to the game.
    reviveValue = revive::ReviveSeconds(progress, Durations(s));
    const bool fuel = gm && gm->isFuelBased;
    if (reviveValueText) reviveValueText->SetText(revive::ReviveValueText(reviveValue, fuel, "<sprite=0>"));
    if (reviveGemsText)
        reviveGemsText->SetText(IconTag("gem", "<sprite=1>") + " " + std::to_string(s.powerups_gems_cost));
    Log::Info("revive offered: ", reviveValue, " s at ", static_cast<int>(progress * 100), "% of the goal");

    AdsAnalyticsService::Instance().RewardedAdSuggested("Revive");
    // The blocker is up and all the buttons are hidden while the card pops in; the revive buttons
    // follow after half a second.
    SetActive(reviveBlocker, true);
    SetActive(reviveButton, false);
    SetActive(reviveButtonGems, false);
    SetActive(noThanksButton, false);
    if (revivePanel) {
        revivePanel->alpha = 1;
        revivePanel->gameObject()->SetActive(true);
    }
    if (revivePopup) {
        motion::DOKill(revivePopup);
        revivePopup->SetLocalScale(Vec3::Zero());
        motion::DOScale(revivePopup, 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
    if (reviveFillBar) {
        // A fill tween left from an earlier offer would keep draining the bar, so it is stopped
        // before the bar is set to full.
        motion::DOKill(reviveFillBar);
        reviveFillBar->fillAmount = 1;
    }
    // No countdown value is -1, so the first Update is sure to write the text.
    shownSeconds_ = -1;
    // With at least one owned revive the card shows the count; otherwise it shows the video mark,
    // and Update handles the loading sign.
    revivesOwned = LoadIntInRange(GameManager::KEY_REVIVES_OWNED, 0, 0, kMaxSavedCount);
    const bool owned = revivesOwned > 0;
    if (owned && revivesOwnedText) revivesOwnedText->SetText(revive::OwnedText(revivesOwned));
    SetActive(revivesOwnedObject, owned);
    SetActive(revivesRVObject, !owned);
    SetActive(revivesRVLoading, false);
    CancelInvoke("EnableNoThanksButton");
    // This delay runs from the opening of the card, separately from the waits below, and is 1.5
    // seconds without a GameManager.
    Invoke("EnableNoThanksButton", gm ? gm->noThanksDelay : 1.5f, [this] { EnableNoThanksButton(); });

    co_await WaitForSeconds(0.5f);
    const float seconds = gm ? gm->reviveTimer : 5.0f;
    SetActive(reviveBlocker, false);
    // The fill is linear and lasts as long as the wait below, so the bar empties just as the offer
    // ends; Update derives the countdown from it.
    if (reviveFillBar) motion::DOFillAmount(reviveFillBar, 0, seconds).SetEase(Ease::Linear);
    SetActive(reviveButton, true);
    SetActive(reviveButtonGems, true);
    for (GameObject* b : {reviveButton, reviveButtonGems})
        if (b) feedback::PopIn(b->transform(), 0.2f);

    co_await WaitForSeconds(seconds);
    // state is still Open during the 0.3 seconds of shrinking, so a video that pays in that time
    // can still grant the revive.
    SetActive(reviveBlocker, true);
    if (revivePopup) motion::DOScale(revivePopup, 0.0f, 0.3f).SetEase(Ease::InBack);

    co_await WaitForSeconds(0.3f);
    // The routine is about to end by itself, so its handle is cleared and a later ClosePanel has
    // nothing to stop.
    reviveRoutine_ = {};
    if (revivePanel) revivePanel->gameObject()->SetActive(false);
    state = State::Expired;
    isReviveActive = false;
    Log::Info("revive offer ran out");
}

void ReviveOffer::EnableNoThanksButton() {
    // The delay may end after the offer was answered or ran out, and the button must not appear
    // then.
    if (state != State::Open || !noThanksButton) return;
    noThanksButton->SetActive(true);
    feedback::PopIn(noThanksButton->transform(), 0.2f);
}

void ReviveOffer::Update() {
    if (state != State::Open) return;
    if (countdownText && reviveFillBar && GameManager::gm) {
        // Rounds up: half a bar of a 5 second timer is 2.5 and shows 3, and 0 appears only when
        // the bar is empty. The text is rewritten only when the number changes.
        const int left = static_cast<int>(std::ceil(reviveFillBar->fillAmount * GameManager::gm->reviveTimer));
        if (left != shownSeconds_) {
            shownSeconds_ = left;
            countdownText->SetText(std::to_string(left));
        }
    }
    // Without an owned revive the button needs a video: it shows it is waiting for one.
    if (revivesRVLoading && revivesOwned <= 0 && GameManager::gm) {
        const bool ready = GameManager::gm->CheckForRvOrHighValueAdAvailable();
        // The loading sign should be on exactly when no video is ready, so equal values mean it is
        // wrong and needs switching.
        if (revivesRVLoading->activeSelf() == ready) revivesRVLoading->SetActive(!ready);
    }
}

void ReviveOffer::ReviveClicked() {
    if (state != State::Open) return;
    // The count is read again from the save rather than taken from what the card showed when it
    // opened.
    revivesOwned = LoadIntInRange(GameManager::KEY_REVIVES_OWNED, 0, 0, kMaxSavedCount);
    if (revivesOwned > 0) {
        --revivesOwned;
        SaveManager::SaveInt(GameManager::KEY_REVIVES_OWNED, revivesOwned);
        Grant("an owned revive");
        return;
    }
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    // The offer may be destroyed while the video plays, so the callback goes through a handle and
    // does nothing if it is gone.
    Handle<ReviveOffer> self = handle<ReviveOffer>();
    gm->ShowRV(
        [self] {
            if (ReviveOffer* o = self.Get()) o->ReviveRVCallback();
        },
        "Revive");
}

void ReviveOffer::ReviveGemsClicked() {
    if (state != State::Open) return;
    const int cost = ABTest::Current().powerups_gems_cost;
    // An assigned gemWallet comes first, then the GameManager's diamondManager. With neither, the
    // click is treated like too few gems and the button wiggles.
    CurrencyManager* wallet = gemWallet ? gemWallet : GameManager::gm ? GameManager::gm->diamondManager : nullptr;
    if (!wallet || wallet->GetTotalCurrencyOwned() < cost) {
        if (reviveButtonGems) feedback::Wiggle(reviveButtonGems->transform());
        return;
    }
    wallet->UpdateCurrency(-cost, true, false, false);
    Grant("gems");
}

void ReviveOffer::ReviveRVCallback() {
    // A video that pays after the offer closed (declined, run out or already granted) grants
    // nothing: one revive per attempt, and only while it is offered.
    if (state != State::Open) {
        Log::Info("revive video paid after the offer closed: nothing granted");
        return;
    }
    Grant("a rewarded video");
}

void ReviveOffer::Grant(const char* how) {
    GameManager* gm = GameManager::gm;
    // Besides the offer's own state, the flag on the GameManager refuses a second revive even if a
    // new offer is open.
    if (state != State::Open || !gm || gm->isReviveGranted) return;
    Log::Info("revive granted by ", how, ": +", reviveValue, " s");
    // Changed before the coroutine starts, so any further click or video callback finds the offer
    // closed.
    state = State::Granted;
    gm->isReviveGranted = gm->hasPlayerRevived = true;
    gm->isGameplayDone = false;
    isReviveActive = false;  // the waiting finish routine sees the revive and ends
    StartCoroutine(RevivePlayer());
}

void ReviveOffer::ClosePanel() {
    CancelInvoke("EnableNoThanksButton");
    // Left running, the countdown would later mark an answered offer as expired. An id of 0 means
    // there is no routine to stop.
    if (reviveRoutine_.id != 0) {
        StopCoroutine(reviveRoutine_);
        reviveRoutine_ = {};
    }
    SetActive(reviveBlocker, true);
    SetActive(noThanksButton, false);
    if (reviveFillBar) motion::DOKill(reviveFillBar);
    if (revivePopup) {
        motion::DOKill(revivePopup);
        motion::DOScale(revivePopup, 0.0f, 0.3f).SetEase(Ease::InBack);
    }
    // The panel goes once the card has shrunk (on the clock, whatever becomes of the tween).
    Invoke("HidePanel", 0.3f, [this] {
        if (revivePanel) revivePanel->gameObject()->SetActive(false);
    });
}

void ReviveOffer::ReviveNoThanksClicked() {
    if (state != State::Open) return;
    // The state changes before the panel closes, so a video that pays during the shrink grants
    // nothing.
    state = State::Declined;
    isReviveActive = false;
    Log::Info("revive declined");
    ClosePanel();
}

Routine ReviveOffer::RevivePlayer() {
    GameManager* gm = GameManager::gm;
    if (!gm) co_return;
    AdsAnalyticsService::Instance().DesignEvent(revive::ReviveTakenEvent(gm->visualLevelNumber(), gm->LevelAttempts()));
    // Recorded before play resumes, while totalPower is still what the player had reached when the
    // attempt ended.
    gm->percentBeforeRevive =
        revive::PercentBeforeRevive(gm->pc ? gm->pc->totalPower : 0, gm->powerRequiredForThisLevel);
    ClosePanel();
    SetActive(reviveButton, false);
    SetActive(reviveButtonGems, false);
    // The time-up banner is cleared before play resumes. Its tween is stopped first, since it
    // could otherwise move the banner back from the off-screen position set here.
    if (FinishSequence* finish = FinishSequence::instance; finish && finish->timeUpText) {
        GameObject* banner = finish->timeUpText->gameObject();
        if (auto* rt = banner->GetComponent<RectTransform>()) {
            motion::DOKill(rt);
            rt->anchoredPosition.x = -2000;
        }
        banner->SetActive(false);
    }
    // Matches the 0.3 second shrink started by ClosePanel, so the level resumes once the card is
    // gone.
    co_await WaitForSeconds(0.3f);
    gm->ResumeAfterRevive(static_cast<float>(reviveValue));
}

}  // namespace sh::game
