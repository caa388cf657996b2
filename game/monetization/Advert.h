#pragma once
// Ad pacing for the whole run (`advert::instance`; a second copy destroys itself): decides when
// an interstitial may interrupt the game, shows rewarded ads for the game controller's gateway,
// keeps the bottom banner in step with ad removal and VIP, and reports the attribution
// milestones. While an ad is open FullScreenAdPause holds game time and the music.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/monetization/AdPacingRules.h"

namespace sh::game {

struct AdEvent;

class advert : public Behaviour {
public:
    static advert* instance;

    static constexpr const char* KEY_NOADS = "noads";
    static constexpr const char* KEY_ATTEMPTS = "attempts";
    static constexpr const char* KEY_ATTEMPTS_AT_LAST_IS = "attemptsAtLastIS";
    static constexpr const char* KEY_RVS_WATCHED = "TotalNumberOfRvsWatched";
    static constexpr const char* KEY_IS_WATCHED = "TotalNumberOfISWatched";
    // Preferences store.
    static constexpr const char* KEY_LAST_DAY_PLAYED = "LastDayPlayed";
    static constexpr const char* KEY_CURRENT_DAY = "CurrentDay";
    static constexpr const char* KEY_LAST_DATE_TIME = "LastDateTime";
    static constexpr const char* KEY_RETENTION_DAY = "RetentionDay";

    float interstitialDelay = 30;
    float rvCooldown = 30;
    int first_is = 3;
    int attempts = 0;
    float timer = 0;
    float _rvCooldownTimer = 0;
    int currentDay = 0;
    std::vector<int> rvAttributionEvents = {2, 5, 10, 20, 30, 40, 50, 60, 70};
    std::vector<int> isAttributionEvents = {1, 2, 3, 5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80};
    // Set by the footer menu while it is open (the banner hides under it in that variant).
    bool footerMenuOpen = false;

    bool OwnsNoAds() const;
    void SetOwnsNoAds(bool owned);

    // Returns what was decided (also logged), so callers and QA can tell why nothing showed.
    InterstitialDecision ShowInterstitial(const std::string& placementName);
    void ShowRewardedAd(const std::string& placement);
    void FetchABValues();
    void CheckForVIP();
    void ToggleAds(bool boughtAds);
    // Minutes of game time since the object started (the session milestones).
    double MinutesInApp() const { return secondsInApp_ / 60.0; }
    // Every interstitial decision of the run, "placement: shown" or "placement: skipped: why".
    const std::vector<std::string>& Decisions() const { return decisions_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    PacingSettings Settings() const;
    PacingState State() const;
    void Subscribe();
    void Unsubscribe();
    void CountDays();
    void OnRewarded(const AdEvent& e);
    void OnInterstitialClosed(const AdEvent& e);
    void OnBannerLoaded();
    void PreloadHighValue();

    bool owner_ = false;
    bool rvOpen_ = false;  // a rewarded ad started and has not paid yet
    bool isOpen_ = false;  // an interstitial opened and has not closed yet
    bool bannerWanted_ = false;
    double secondsInApp_ = 0;
    std::vector<std::pair<int, int>> listeners_;  // (signal, id)
    std::vector<std::string> decisions_;
};

}  // namespace sh::game
