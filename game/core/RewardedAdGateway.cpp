/*
 * Turns the ad service's events into at most one callback per shown ad. Start subscribes to the
 * service, Show stores the callback and sets pending_, and the reward event pays it through
 * OnRewarded. When nothing can be shown, Show starts a poll on the owner instead.
 */
#include "game/core/RewardedAdGateway.h"

#include "engine/core/Behaviour.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"

namespace sh::game {

void RewardedAdGateway::Start(Behaviour& owner) {
    owner_ = &owner;
    AdsAnalyticsService& s = AdsAnalyticsService::Instance();
    rewardedListener_ = s.OnRewardedAdRewarded.Subscribe([this](const AdEvent&) { OnRewarded(); });
    // A shown ad that ends without paying keeps nothing pending.
    closedListener_ = s.OnRewardedAdClosed.Subscribe([this](const AdEvent&) { pending_ = false; });
    failedListener_ = s.OnRewardedAdFailed.Subscribe([this](const AdEvent&) { pending_ = false; });
    // Spinners and offers follow the service's fill as it changes, not only around a show.
    fillListener_ = s.OnRewardedAdAvailabilityChanged.Subscribe([this](bool) { RaiseAvailabilityChanged(); });
    highValueFillListener_ =
        s.OnHighValueRewardedAdAvailabilityChanged.Subscribe([this](bool) { RaiseAvailabilityChanged(); });
}

// The subscribed handlers capture this, so they must be removed before the gateway goes away. Ids
// return to 0, which the checks read as not subscribed, so a second Stop unsubscribes nothing.
void RewardedAdGateway::Stop() {
    AdsAnalyticsService& s = AdsAnalyticsService::Instance();
    if (rewardedListener_) s.OnRewardedAdRewarded.Unsubscribe(rewardedListener_);
    if (closedListener_) s.OnRewardedAdClosed.Unsubscribe(closedListener_);
    if (failedListener_) s.OnRewardedAdFailed.Unsubscribe(failedListener_);
    if (fillListener_) s.OnRewardedAdAvailabilityChanged.Unsubscribe(fillListener_);
    if (highValueFillListener_) s.OnHighValueRewardedAdAvailabilityChanged.Unsubscribe(highValueFillListener_);
    rewardedListener_ = closedListener_ = failedListener_ = fillListener_ = highValueFillListener_ = 0;
    owner_ = nullptr;
}

bool RewardedAdGateway::AdAvailable() const {
    AdsAnalyticsService& s = AdsAnalyticsService::Instance();
    if (s.IsRewardedAdAvailable()) return true;
    // A high-value ad counts only when the AB test settings exist and switch it on.
    return ABTest::instance && ABTest::instance->highValueAds && s.IsHighValueRewardedAdAvailable();
}

void RewardedAdGateway::RaiseAvailabilityChanged() {
    OnRVAvailabiltyChanged.Emit();
}

void RewardedAdGateway::Show(std::function<void()> callback, const std::string& placementID) {
    // The callback is dropped here, not queued: when the poll finds an ad it only tells the
    // listeners, and Show must be called again. polling_ keeps repeated calls from starting a
    // second loop.
    if (!AdAvailable()) {
        RaiseAvailabilityChanged();
        if (!polling_ && owner_) owner_->StartCoroutine(Poll());
        return;
    }
    // Callback and flag are set before the show call, so an event raised during that call already
    // finds them.
    currentRvCallback = std::move(callback);
    pending_ = true;
    AdsAnalyticsService& s = AdsAnalyticsService::Instance();
    if (s.IsRewardedAdAvailable())
        s.ShowRewardedAd(placementID);
    else
        s.ShowHighValueRewardedAd(placementID);
    RaiseAvailabilityChanged();
}

void RewardedAdGateway::OnRewarded() {
    // One payout per shown ad: a repeated reward event for the same ad grants nothing.
    if (!pending_) return;
    // Cleared before the callback runs, so a callback that shows another ad keeps the new pending_
    // flag.
    pending_ = false;
    if (currentRvCallback) currentRvCallback();
}

Routine RewardedAdGateway::Poll() {
    polling_ = true;
    while (!AdAvailable()) co_await WaitForSeconds(3);
    polling_ = false;
    RaiseAvailabilityChanged();
}

}  // namespace sh::game
