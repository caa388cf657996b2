#pragma once
// While a full-screen ad (rewarded or interstitial) is open the game stands still: game time
// runs at scale 0 and the music is paused. Whatever way the ad ends (closed, rewarded and
// closed, failed) the time scale and music come back as they were; an ad that never reports
// closing is let go 3 s of real time after its reward, or after 120 s open. It lives for the
// whole run, since an ad shown at a level's end can outlast the scene that showed it.

#include "engine/core/Behaviour.h"
#include "game/config/ServiceSignal.h"

namespace sh {
class World;
}

namespace sh::game {

class AdsAnalyticsService;

class FullScreenAdPause : public Behaviour {
public:
    static FullScreenAdPause* instance;

    // Creates the whole-run pauser on first use.
    static void Ensure(World& world);
    // True while an ad holds the game.
    static bool IsPaused() { return instance && instance->paused_; }

    static constexpr float kAfterRewardSeconds = 3;
    static constexpr float kLongestAdSeconds = 120;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Opened(bool rewarded);
    void Ended(bool rewarded);
    void Apply();

    AdsAnalyticsService* service_ = nullptr;
    ListenerId rewarded_ = 0;
    float openFor_ = 0, rewardedFor_ = -1;  // real seconds the hold lasted, and since the reward
    ListenerId started_ = 0, closed_ = 0, failed_ = 0, opened_ = 0, isClosed_ = 0, isFailed_ = 0;
    bool rewardedOpen_ = false, interstitialOpen_ = false;
    bool paused_ = false;
    double scaleBefore_ = 1;
    bool musicWasPaused_ = false;
};

}  // namespace sh::game
