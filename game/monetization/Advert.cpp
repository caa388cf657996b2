/*
 * Runs ad pacing for the game by joining the pure pacing rules to the save, the test settings and
 * the ad service. Awake claims the single instance, counts the day, subscribes to the service's
 * events and then reads the test values. Update moves the timers, and ShowInterstitial snapshots
 * them for DecideInterstitial before asking the service for an ad. The service's events come back
 * later to reset timers, save totals and report milestones. The banner follows ad removal, VIP
 * status and the footer menu.
 */
#include "game/monetization/Advert.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/data/Preferences.h"
#include "engine/time/UtcClock.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/FullScreenAdPause.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/monetization/VipStatus.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"

namespace sh::game {

advert* advert::instance = nullptr;

namespace {
AdsAnalyticsService& Service() {
    return AdsAnalyticsService::Instance();
}
// Reads a day saved as milliseconds in text. A value that is empty or has trailing characters
// counts as missing, which makes CountDay and CountRetention start again from 0.
std::optional<int64_t> StoredDay(const char* key) {
    Preferences& prefs = SaveManager::PreferencesStore();
    if (!prefs.HasKey(key)) return std::nullopt;
    const std::string text = prefs.GetString(key, "");
    char* end = nullptr;
    const long long ms = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0') {
        Log::Warning("Ads: stored day \"", key, "\" is not a day (", text, "); counted as missing");
        return std::nullopt;
    }
    return DayNumber(ms);
}
void StoreDay(const char* key, int64_t utcMs) {
    // Saves the start of the UTC day, not the moment itself: 90000000 is written as 86400000, and
    // StoredDay reads both as day 1.
    SaveManager::PreferencesStore().SetString(key, std::to_string(DayNumber(utcMs) * 86400000));
}
bool IsVipPlayer() {
    return VipStatus::IsVip() || (GameManager::gm && GameManager::gm->isVip);
}
}  // namespace

bool advert::OwnsNoAds() const {
    return SaveManager::LoadInt(KEY_NOADS, 0) == 1;
}

void advert::SetOwnsNoAds(bool owned) {
    // Saved before the banner is touched, because OnBannerLoaded and State read ownership back
    // from the save.
    SaveManager::SaveInt(KEY_NOADS, owned ? 1 : 0);
    ToggleAds(owned);
}

void advert::Awake() {
    // A second copy leaves here with owner_ still false, so it subscribes to nothing, and
    // OnDestroy and OnApplicationFocus ignore it.
    if (!ClaimPersistentInstance(instance, this)) return;
    owner_ = true;
    FullScreenAdPause::Ensure(world());
    attempts = SaveManager::LoadInt(KEY_ATTEMPTS, 0);
    // Has to run before FetchABValues, which picks the interstitial interval from currentDay.
    CountDays();
    // Retention milestones.
    const int64_t now = UtcClock::NowMs();
    Preferences& prefs = SaveManager::PreferencesStore();
    // Retention keeps its own day and count under separate keys, so CountDays storing today just
    // above does not hide a new day from it.
    const RetentionStep r =
        CountRetention(StoredDay(KEY_LAST_DATE_TIME), prefs.GetInt(KEY_RETENTION_DAY, 0), DayNumber(now));
    if (r.store) {
        StoreDay(KEY_LAST_DATE_TIME, now);
        prefs.SetInt(KEY_RETENTION_DAY, r.retentionDay);
    }
    if (r.event) Service().AttributionEvent(*r.event);

    // Listening starts before the banner is requested, so that OnBannerLoaded is in place when the
    // load finishes.
    Subscribe();
    Service().LoadBanner();
    if (Service().IsInitialized())
        PreloadHighValue();
    else
        listeners_.push_back({0, Service().OnInitialized.Subscribe([this] { PreloadHighValue(); })});
    FetchABValues();
}

void advert::CountDays() {
    Preferences& prefs = SaveManager::PreferencesStore();
    const int64_t now = UtcClock::NowMs();
    const DayCount d = CountDay(StoredDay(KEY_LAST_DAY_PLAYED), prefs.GetInt(KEY_CURRENT_DAY, 0), DayNumber(now));
    // Set even when nothing is stored, so a second start on the same day still uses the saved
    // count.
    currentDay = d.currentDay;
    if (d.store) {
        prefs.SetInt(KEY_CURRENT_DAY, currentDay);
        StoreDay(KEY_LAST_DAY_PLAYED, now);
    }
}

void advert::PreloadHighValue() {
    Service().PreloadHighValueRewardedAd();
    Service().PreloadHighValueInterstitial();
}

// Copies the cooldown, first_is and the interval into fields, so a later change of test values
// reaches those three on the next call. Settings reads the attempt-rule values fresh each time.
void advert::FetchABValues() {
    const ABTestValues& s = ABTest::Current();
    rvCooldown = static_cast<float>(s.rv_cooldown);
    first_is = s.first_is;
    interstitialDelay =
        InterstitialInterval(s.is_interval, s.evolutiveIsPerDayHighToLow, s.evolutiveIsPerDayLowToHigh, currentDay);
}

void advert::Update() {
    const float dt = static_cast<float>(time().deltaTime);
    // Stops once the interval is reached, so the timer measures readiness and not the true time
    // since the last ad.
    if (timer < interstitialDelay) timer += dt;
    // May end slightly below zero, which is harmless as the rules test for greater than zero.
    if (_rvCooldownTimer >= 0) _rvCooldownTimer -= dt;
    // Sums deltaTime, so the session milestones follow game time and not the wall clock.
    secondsInApp_ += dt;
}

PacingSettings advert::Settings() const {
    const ABTestValues& s = ABTest::Current();
    PacingSettings p;
    p.first_is = first_is;
    p.isByAttempt = s.isByAttempt;
    p.evolutiveIsPerAttemptHighToLow = s.evolutiveIsPerAttemptHighToLow;
    p.evolutiveIsPerAttemptLowToHigh = s.evolutiveIsPerAttemptLowToHigh;
    return p;
}

PacingState advert::State() const {
    PacingState s;
    s.isVip = IsVipPlayer();
    s.ownsNoAds = OwnsNoAds();
    s.savedAttempts = SaveManager::LoadInt(KEY_ATTEMPTS, 0);
    s.attempts = attempts;
    s.attemptsAtLastIS = SaveManager::LoadInt(KEY_ATTEMPTS_AT_LAST_IS, 0);
    GameManager* gm = GameManager::gm;
    // Falls back to 0 without a game or level manager, which puts the evolutive step in its first
    // band.
    s.patternIndex = gm && gm->levelManager ? gm->levelManager->levelIndex : 0;
    s.timer = timer;
    s.interstitialDelay = interstitialDelay;
    s.rvCooldownTimer = _rvCooldownTimer;
    return s;
}

InterstitialDecision advert::ShowInterstitial(const std::string& placementName) {
    // The game controller counts restarts in the save; the mirror follows it.
    attempts = std::max(attempts, SaveManager::LoadInt(KEY_ATTEMPTS, 0));
    // Taken once, after the mirror has caught up with the save, so the decision and its logged
    // reason rest on the same numbers.
    const PacingState state = State();
    const InterstitialDecision d = DecideInterstitial(Settings(), state);
    const std::string line = placementName + ": " + Describe(d, state);
    // Recorded before the early return, so refusals are listed too.
    decisions_.push_back(line);
    Log::Info("Interstitial ", line);
    if (!d.shown()) return d;
    // The timer rule restarts its wait at the request, without waiting for the ad to close. The
    // attempt rule's baseline moves later, in OnInterstitialClosed.
    if (!d.byAttempts) timer = 0;
    if (ABTest::Current().highValueAds && Service().IsHighValueInterstitialAvailable())
        Service().ShowHighValueInterstitial(placementName);
    else
        Service().ShowInterstitial(placementName);
    return d;
}

// Applies no pacing. With neither kind of ad available, nothing is shown and the caller gets no
// signal; the cooldown and the count follow in OnRewarded.
void advert::ShowRewardedAd(const std::string& placement) {
    AdsAnalyticsService& s = Service();
    if (ABTest::Current().highValueAds && s.IsHighValueRewardedAdAvailable())
        s.ShowHighValueRewardedAd(placement);
    else if (s.IsRewardedAdAvailable())
        s.ShowRewardedAd(placement);
}

void advert::CheckForVIP() {
    ToggleAds(OwnsNoAds());
}

void advert::ToggleAds(bool boughtAds) {
    AdsAnalyticsService& s = Service();
    // An unknown VIP status counts as a reason to hide, so a VIP player does not see a banner
    // before the status is known. CheckForVIP applies this decision again from the saved
    // ownership.
    if (boughtAds || IsVipPlayer() || !VipStatus::Known()) {
        bannerWanted_ = false;
        s.HideBanner();
        return;
    }
    bannerWanted_ = true;
    if (!ABTest::Current().footerMenu) {
        s.LoadBanner();
        s.ShowBanner();
    } else if (footerMenuOpen) {
        s.HideBanner();
    } else {
        s.ShowBanner();
    }
}

void advert::OnRewarded(const AdEvent&) {
    // One count per shown ad, even when the service repeats the event.
    if (!rvOpen_) return;
    // The closed event clears this flag too, so an ad left without a reward does not stay marked
    // as open.
    rvOpen_ = false;
    // A rewarded ad holds back interstitials under both rules: the interval starts over, and the
    // cooldown blocks the attempt rule as well.
    timer = 0;
    _rvCooldownTimer = rvCooldown;
    const int total = IncrementSavedCount(KEY_RVS_WATCHED);
    if (auto e = MilestoneEvent("RV_watched_", total, rvAttributionEvents)) Service().AttributionEvent(*e);
}

void advert::OnInterstitialClosed(const AdEvent&) {
    // A repeated close event stops here, so one opened ad adds one to the total.
    if (!isOpen_) return;
    isOpen_ = false;
    timer = 0;
    const int total = IncrementSavedCount(KEY_IS_WATCHED);
    if (auto e = MilestoneEvent("IS_watched_", total, isAttributionEvents)) Service().AttributionEvent(*e);
    // Sets the baseline for the attempt rule: after a close at 12 attempts with a step of 3, the
    // next interstitial can come at 15.
    SaveManager::SaveInt(KEY_ATTEMPTS_AT_LAST_IS, attempts);
}

void advert::OnBannerLoaded() {
    // Checked again because ownership or VIP status may have changed while the banner was loading.
    if (OwnsNoAds() || IsVipPlayer() || !VipStatus::Known()) {
        Service().HideBanner();
        return;
    }
    if (ABTest::Current().footerMenu && footerMenuOpen)
        Service().HideBanner();
    else
        Service().ShowBanner();
}

void advert::Subscribe() {
    AdsAnalyticsService& s = Service();
    // The first number of each pair names the signal and must match its case in Unsubscribe, or
    // the id would be removed from the wrong signal.
    listeners_.push_back({1, s.OnRewardedAdRewarded.Subscribe([this](const AdEvent& e) { OnRewarded(e); })});
    // Game time and the music stand still while an ad is open (FullScreenAdPause).
    listeners_.push_back({2, s.OnRewardedAdStarted.Subscribe([this](const AdEvent&) { rvOpen_ = true; })});
    listeners_.push_back({3, s.OnRewardedAdClosed.Subscribe([this](const AdEvent&) { rvOpen_ = false; })});
    listeners_.push_back({4, s.OnInterstitialOpened.Subscribe([this](const AdEvent&) { isOpen_ = true; })});
    listeners_.push_back(
        {5, s.OnInterstitialClosed.Subscribe([this](const AdEvent& e) { OnInterstitialClosed(e); })});
    listeners_.push_back({6, s.OnBannerLoaded.Subscribe([this] { OnBannerLoaded(); })});
}

// The handlers capture this object, so they must be gone before it is. Clearing the list makes a
// second call do nothing.
void advert::Unsubscribe() {
    AdsAnalyticsService& s = Service();
    for (auto [signal, id] : listeners_) {
        switch (signal) {
            case 0: s.OnInitialized.Unsubscribe(id); break;
            case 1: s.OnRewardedAdRewarded.Unsubscribe(id); break;
            case 2: s.OnRewardedAdStarted.Unsubscribe(id); break;
            case 3: s.OnRewardedAdClosed.Unsubscribe(id); break;
            case 4: s.OnInterstitialOpened.Unsubscribe(id); break;
            case 5: s.OnInterstitialClosed.Unsubscribe(id); break;
            case 6: s.OnBannerLoaded.Unsubscribe(id); break;
            case 7: s.OnRewardedAdAvailabilityChanged.Unsubscribe(id); break;
        }
    }
    listeners_.clear();
}

void advert::OnApplicationFocus(bool focused) {
    // Reports when focus is lost, using the minutes so far; under 5 minutes sends nothing.
    if (focused || !owner_) return;
    if (auto e = SessionTimeEvent(MinutesInApp())) Service().AttributionEvent(*e);
}

void advert::OnDestroy() {
    // Without this test, destroying a second copy would go on to release the instance on behalf of
    // an object that never claimed it.
    if (!owner_) return;
    Unsubscribe();
    ReleaseInstance(instance, this);
}

}  // namespace sh::game
