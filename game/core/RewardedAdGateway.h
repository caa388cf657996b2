#pragma once
// The one way to a rewarded ad. Show() plays one when the service has one (a regular one, or a
// high-value one when the settings allow it) and pays the callback once, when the service
// reports the reward; a repeated reward event, or one after the ad closed or failed, pays
// nothing. With no ad to show it pays nothing, polls every 3 s until one is available, and
// tells its listeners whenever availability may have changed: around a show, when the poll
// finds an ad, and whenever the service reports its fill changing. The game controller holds
// it and forwards `ShowRV` to it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/time/Routine.h"

namespace sh {
class Behaviour;
}

namespace sh::game {

class RewardedAdGateway {
public:
    // Raised whenever rewarded-ad availability may have changed.
    Signal<> OnRVAvailabiltyChanged;
    std::function<void()> currentRvCallback;

    // Listens to the service's reward, close and failure events; the polling routine runs
    // on `owner`, so it ends with it.
    void Start(Behaviour& owner);
    void Stop();

    void Show(std::function<void()> callback, const std::string& placementID);
    // The service reported the reward.
    void OnRewarded();
    bool AdAvailable() const;
    bool Polling() const { return polling_; }

private:
    Routine Poll();
    void RaiseAvailabilityChanged();

    Behaviour* owner_ = nullptr;
    bool polling_ = false;
    bool pending_ = false;  // a shown ad may still pay its callback
    int rewardedListener_ = 0, closedListener_ = 0, failedListener_ = 0;
    int fillListener_ = 0, highValueFillListener_ = 0;
};

}  // namespace sh::game
