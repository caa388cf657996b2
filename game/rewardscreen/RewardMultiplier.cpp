/*
 * Runs the hand-and-zones multiplier bar of the end screen from its first enabling to the payout.
 * Begin picks the normal or super variant, checks the zone tables, wires the reward flow to the
 * ad, wallet and analytics, and starts the sweep. HeadForWayPoint and Arrived then call each other
 * mark by mark, moving the shared sweep state that the label and the claim both read. A claim or
 * decline stops the sweep and hands over to the flow, whose coin grant comes back through Settle.
 * The public fields must be filled in before the object is enabled, since Begin reads them there.
 */
#include "game/rewardscreen/RewardMultiplier.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyFormat.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"

namespace sh::game {

using namespace sh::motion;

namespace {

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetPressable(GameObject* go, bool on) {
    if (!go) return;
    if (auto* s = go->GetComponent<Selectable>()) s->interactable = on;
}

// A zone list that does not match its waypoints, or holds a negative or non-finite value,
// pays x1 everywhere: the screen still leads on and never pays from a broken table.
std::vector<float> CheckedZones(const std::vector<float>& values, size_t wayPoints, const char* which) {
    bool ok = true;
    // The fallback has one 1.0 per mark, so with 7 marks and a broken list the result is seven
    // ones and the sweep can still index it by mark.
    std::vector<float> out = endscreen::SanitizeZones(values, wayPoints, std::vector<float>(wayPoints, 1.0f), &ok);
    if (!ok)
        Log::Warning("reward multiplier: the ", which, " zone list (", values.size(), " values for ", wayPoints,
                     " marks) is not usable; every zone pays x1");
    return out;
}

}  // namespace

// The started_ flag makes a second enabling harmless: without it the super count would advance
// again and a fresh, unpaid flow would replace the paid one.
void RewardMultiplier::OnEnable() {
    if (!started_) Begin();
}

void RewardMultiplier::OnDestroy() {
    handTween_.Kill();
}

bool RewardMultiplier::ChooseSuper() const {
    const ABTestValues& s = ABTest::Current();
    if (!s.super_coin_multiplier) return false;
    // This rule decides from videos watched, level and attempt, and returns before the saved
    // screen count is touched, so the count stands still while it is on.
    if (s.SuperRewardMultiplierV2) {
        GameManager* gm = GameManager::gm;
        return endscreen::SuperByLevel(SaveManager::LoadInt(KEY_NORMAL_RVS_WATCHED, 0),
                                       gm ? gm->visualLevelNumber() : 1, s.SuperRewardMultiplierV2StartingLevel,
                                       s.SuperRewardMultiplierV2LevelInterval, gm ? gm->LevelAttempts() : 1,
                                       s.SuperRewardMultiplierV2StartingAttempt);
    }
    // A corrupt count is brought into range first, so the +1 below cannot overflow.
    const int64_t count = ClampSaved(KEY_SUPER_MULTIPLIER_COUNT, SaveManager::LoadLong(KEY_SUPER_MULTIPLIER_COUNT, 1),
                                     int64_t{0}, int64_t{kMaxSavedCount});
    const bool super = endscreen::SuperByCount(count, s.super_coin_multiplier_frequency);
    // The count moves on for normal screens as well as super ones. The decision above uses the
    // value before the increment, so a new player is judged on 1 and 2 is saved.
    SaveManager::SaveLong(KEY_SUPER_MULTIPLIER_COUNT, count + 1);
    return super;
}

void RewardMultiplier::Begin() {
    started_ = true;
    isSuperMultiplierActive = ChooseSuper();
    activeWayPoints_ = wayPoints;
    const std::vector<float>* cw = &multiplierValues_clockwise;
    const std::vector<float>* ccw = &multiplierValues_counterClockwise;
    if (isSuperMultiplierActive) {
        activeWayPoints_ = superMultiplierWayPoints;
        cw = &superMultiplierValues_clockwise;
        ccw = &superMultiplierValues_counterClockwise;
        SetActive(superMultiplierUI, true);
        for (GameObject* go : normalMultiplierUIElements) SetActive(go, false);
        for (GameObject* go : superMultiplierUIElements) SetActive(go, true);
        if (claimButton) claimButton->SetAsLastSibling();
        SetActive(gemReward, true);
    }
    // Both lists are checked against the marks of the chosen variant, so this has to follow the
    // switch to the super set above.
    clockwise_ = CheckedZones(*cw, activeWayPoints_.size(), "clockwise");
    counterClockwise_ = CheckedZones(*ccw, activeWayPoints_.size(), "counter-clockwise");

    AdsAnalyticsService::Instance().RewardedAdSuggested(GetRvId());

    endscreen::RewardFlow::Hooks hooks;
    hooks.showRV = [](std::function<void()> onRewarded, const std::string& placement) {
        if (GameManager::gm) GameManager::gm->ShowRV(std::move(onRewarded), placement);
    };
    // The flow and the timers hold a handle instead of this, because an ad can end after the
    // screen is destroyed; Get then gives null and the callback does nothing.
    Handle<RewardMultiplier> self = handle<RewardMultiplier>();
    hooks.grantCoins = [self](int64_t amount) {
        RewardMultiplier* m = self.Get();
        if (!m) return;
        // The controls are shut before the coins go out, so nothing the grant sets off can meet a
        // live claim button or a moving hand.
        m->Settle();
        if (m->grantCoins) m->grantCoins(amount);
    };
    hooks.resource = [](const char* currency, int64_t amount, const char* itemType, const char* itemId) {
        AdsAnalyticsService::Instance().ResourceEvent(ResourceFlow::Source, currency, static_cast<float>(amount),
                                                      itemType, itemId);
    };
    hooks.videoWatched = [](bool super) {
        const char* key = super ? KEY_SUPER_RVS_WATCHED : KEY_NORMAL_RVS_WATCHED;
        IncrementSavedCount(key);
    };
    hooks.grantBonusGem = [self] {
        if (RewardMultiplier* m = self.Get(); m && m->flyBonusGem) m->flyBonusGem();
    };
    flow_ = std::make_unique<endscreen::RewardFlow>(baseCoinsEarned, isSuperMultiplierActive, std::move(hooks));

    sweep_ = {};
    RefreshRewardValue();
    // Has to be set before HeadForWayPoint, which returns at once while the sweep is off.
    sweeping_ = true;
    HeadForWayPoint();
    SetActive(noThanksButton, false);
    const float delay = GameManager::gm ? GameManager::gm->noThanksDelay : 1.5f;
    Invoke("EnableNoThanksButton", delay, [self] {
        if (RewardMultiplier* m = self.Get()) m->EnableNoThanksButton();
    });
}

void RewardMultiplier::HeadForWayPoint() {
    if (!hand || !sweeping_) return;
    const int n = static_cast<int>(activeWayPoints_.size());
    if (sweep_.wayPoint < 0 || sweep_.wayPoint >= n || !activeWayPoints_[sweep_.wayPoint]) return;
    const float to = activeWayPoints_[sweep_.wayPoint]->transform()->localEulerAngles().z;
    float from = hand->localEulerAngles().z;
    // From 30 to 350 degrees: 320 + 540 = 860, modulo 360 is 140, minus 180 gives -40, so the hand
    // turns 40 degrees back and not 320 forward. At 150 degrees a second that takes about 0.27 s.
    float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;  // the shortest way
    const float duration = handSpeed > 0 ? std::fabs(delta) / handSpeed : 0;
    Handle<RewardMultiplier> self = handle<RewardMultiplier>();
    if (duration < 1e-4f) {
        // Already there (the first mark, or a single one): step on the next frame.
        if (n <= 1) return;
        // Calling Arrived directly would recurse without end if the marks share one angle or
        // handSpeed is zero, as each step would again take no time.
        Invoke("Arrived", 0, [self] {
            if (RewardMultiplier* m = self.Get()) m->Arrived();
        });
        return;
    }
    handTween_ = DOLocalRotate(hand, {0, 0, to}, duration).SetEase(Ease::Linear).OnComplete([self] {
        if (RewardMultiplier* m = self.Get()) m->Arrived();
    });
}

// Steps the sweep state first, so the label shows the new position's value and the hand then heads
// for the new target.
void RewardMultiplier::Arrived() {
    if (!sweeping_) return;
    endscreen::StepSweep(sweep_, static_cast<int>(activeWayPoints_.size()));
    RefreshRewardValue();
    HeadForWayPoint();
}

float RewardMultiplier::GetRewardValue() const {
    return endscreen::RewardValue(sweep_, clockwise_, counterClockwise_);
}

void RewardMultiplier::RefreshRewardValue() {
    if (!rewardValue) return;
    const int64_t coins = endscreen::MultipliedCoins(GetRewardValue(), baseCoinsEarned);
    rewardValue->SetText("<sprite=0> " + CurrencyFormat::FormatNumber(static_cast<double>(coins)));
}

// The next arrival may be waiting either as a timer or as a tween's end, so both are cancelled.
// The sweep state is kept, and GetRewardValue still answers for the place where the hand stopped.
void RewardMultiplier::StopSweep() {
    sweeping_ = false;
    CancelInvoke("Arrived");
    handTween_.Kill();
}

// The sweep is not restarted here, so pressing again before anything is paid claims the same
// multiplier.
void RewardMultiplier::ClaimClicked() {
    if (!flow_ || flow_->Paid()) return;
    StopSweep();
    RefreshRewardValue();
    flow_->Claim(GetRewardValue());
}

void RewardMultiplier::NoThanksClicked() {
    if (!flow_ || flow_->Paid()) return;
    SetActive(touchBlocker, true);
    StopSweep();
    flow_->Decline();
}

void RewardMultiplier::EnableNoThanksButton() {
    // The delay may run out after a payment; the button must not appear then.
    if (flow_ && flow_->Paid()) return;
    SetActive(noThanksButton, true);
    if (noThanksButton) {
        Transform* t = noThanksButton->transform();
        t->SetLocalScale(Vec3::One() * 0.6f);
        DOScale(t, 1.0f, 0.25f).SetEase(Ease::OutBack);
    }
}

// Paid: the touch blocker swallows every further press and the buttons stop answering.
void RewardMultiplier::Settle() {
    StopSweep();
    // Without this the delayed decline button could still pop in on a screen that is already paid.
    CancelInvoke("EnableNoThanksButton");
    SetActive(touchBlocker, true);
    SetActive(pointer, false);
    SetPressable(claimButton ? claimButton->gameObject() : nullptr, false);
    SetPressable(noThanksButton, false);
}

}  // namespace sh::game
