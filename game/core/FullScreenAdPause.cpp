/*
 * Service signals for rewarded and interstitial ads set or clear one open flag per kind, and Apply
 * turns the pair into a single hold on the world clock and the music. Acting only when the
 * combined state changes lets overlapping ads freeze the game once and release it when both flags
 * are down. Update measures the hold in unscaled time, since game time stands still, and ends one
 * that lasts too long.
 */
#include "game/core/FullScreenAdPause.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/services/AudioManager.h"

namespace sh::game {

FullScreenAdPause* FullScreenAdPause::instance = nullptr;

void FullScreenAdPause::Ensure(World& world) {
    if (instance) return;
    world.Create("FullScreenAdPause")->AddComponent<FullScreenAdPause>();
}

void FullScreenAdPause::Awake() {
    // A copy that fails the claim subscribes to nothing, and OnDestroy leaves by the same test.
    if (!ClaimPersistentInstance(instance, this)) return;
    service_ = &AdsAnalyticsService::Instance();
    started_ = service_->OnRewardedAdStarted.Subscribe([this](const AdEvent&) { Opened(true); });
    rewarded_ = service_->OnRewardedAdRewarded.Subscribe([this](const AdEvent&) {
        // A reward reported after its ad has closed starts no count.
        if (rewardedOpen_) rewardedFor_ = 0;
    });
    closed_ = service_->OnRewardedAdClosed.Subscribe([this](const AdEvent&) { Ended(true); });
    failed_ = service_->OnRewardedAdFailed.Subscribe([this](const AdEvent&) { Ended(true); });
    opened_ = service_->OnInterstitialOpened.Subscribe([this](const AdEvent&) { Opened(false); });
    isClosed_ = service_->OnInterstitialClosed.Subscribe([this](const AdEvent&) { Ended(false); });
    isFailed_ = service_->OnInterstitialFailed.Subscribe([this](const AdEvent&) { Ended(false); });
}

void FullScreenAdPause::OnDestroy() {
    if (instance != this) return;
    // With both flags down Apply gives back the clock and music, which would otherwise stay
    // stopped once this object is gone.
    rewardedOpen_ = interstitialOpen_ = false;
    Apply();
    if (service_) {
        service_->OnRewardedAdStarted.Unsubscribe(started_);
        service_->OnRewardedAdRewarded.Unsubscribe(rewarded_);
        service_->OnRewardedAdClosed.Unsubscribe(closed_);
        service_->OnRewardedAdFailed.Unsubscribe(failed_);
        service_->OnInterstitialOpened.Unsubscribe(opened_);
        service_->OnInterstitialClosed.Unsubscribe(isClosed_);
        service_->OnInterstitialFailed.Unsubscribe(isFailed_);
    }
    ReleaseInstance(instance, this);
}

void FullScreenAdPause::Opened(bool rewarded) {
    (rewarded ? rewardedOpen_ : interstitialOpen_) = true;
    if (rewarded) rewardedFor_ = -1;
    // An ad that opens during a hold restarts the long limit for both kinds.
    openFor_ = 0;
    Apply();
}

void FullScreenAdPause::Ended(bool rewarded) {
    (rewarded ? rewardedOpen_ : interstitialOpen_) = false;
    Apply();
}

// An ad that never says it closed would hold the game for good: a rewarded one is let go a
// few seconds after its reward, any ad once it has been open far longer than an ad runs.
void FullScreenAdPause::Update() {
    if (!paused_) return;
    const float dt = time().unscaledDeltaTime;
    openFor_ += dt;
    if (rewardedFor_ >= 0) rewardedFor_ += dt;
    // A reward 30 s into an ad lets the game go at about 33 s; without one the wait is 120 s.
    const bool stuckAfterReward = rewardedOpen_ && rewardedFor_ >= kAfterRewardSeconds;
    if (!stuckAfterReward && openFor_ < kLongestAdSeconds) return;
    Log::Warning("ads: an ad has been open ", static_cast<int>(openFor_), " s without closing",
                 stuckAfterReward ? " after its reward" : "", "; the game goes on");
    rewardedOpen_ = interstitialOpen_ = false;
    rewardedFor_ = -1;
    Apply();
}

void FullScreenAdPause::Apply() {
    const bool hold = rewardedOpen_ || interstitialOpen_;
    // A repeated pass with the hold on would save the state the hold itself made, and the music
    // would then stay paused.
    if (hold == paused_) return;
    paused_ = hold;
    AudioEngine* audio = AudioManager::instance ? AudioManager::instance->audioEngine : nullptr;
    Clock& clock = world().clock();
    if (hold) {
        // The ad pacing holds the game for the same ads; whichever hears of the ad first, the
        // scale to come back to is a running one.
        scaleBefore_ = clock.TimeScale() > 0 ? clock.TimeScale() : 1;
        clock.SetTimeScale(0);
        musicWasPaused_ = audio && audio->IsMusicPaused();
        if (audio) audio->PauseMusic();
    } else {
        clock.SetTimeScale(scaleBefore_);
        if (audio && !musicWasPaused_) audio->ResumeMusic();
    }
}

}  // namespace sh::game
