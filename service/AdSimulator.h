#pragma once
// Simulated ads of every kind: fill on a schedule, loading and reloading, one open ad at a time
// with its configured outcome, and the events all of that produces (queued, never delivered
// from here).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/config/AdsAnalyticsService.h"
#include "service/EventQueue.h"
#include "service/LocalServiceConfig.h"

namespace sh::service {

// The ad on screen, for drawing a full-screen test ad with a countdown.
struct OpenAdState {
    game::AdKind kind = game::AdKind::Rewarded;
    std::string placement;
    double remainingSeconds = 0.0;  // 0 once it has run its time (it may still be open)
};

class AdSimulator {
public:
    AdSimulator(const LocalServiceConfig& config, game::AdsAnalyticsService& events, EventQueue& queue);

    // Applies fill changes, finished loads and the open ad's end up to real time `now`.
    void Advance(double now, bool serviceReady);

    bool IsAvailable(game::AdKind kind) const;
    void Show(game::AdKind kind, std::string_view placement, double now);
    void Preload(game::AdKind kind, double now);

    void LoadBanner();
    void ShowBanner() { bannerVisible_ = true; }
    void HideBanner() { bannerVisible_ = false; }
    bool IsBannerShowing() const { return bannerVisible_ && bannerLoaded_; }

    std::optional<OpenAdState> OpenAd(double now) const;
    // The test ad's buttons: watched to the end (a rewarded ad pays), or closed early (it does not).
    void Finish(double now);
    void Close(double now);

private:
    struct KindState {
        bool fill = true;
        size_t nextChange = 0;
        bool loaded = false;
        std::optional<double> loadDoneAt;
        bool reportedAvailable = false;
    };
    struct ShownAd {
        game::AdKind kind;
        std::string placement;
        double endsAt;
        bool ended = false;
    };

    KindState& state(game::AdKind kind) { return kinds_[static_cast<size_t>(kind)]; }
    const KindState& state(game::AdKind kind) const { return kinds_[static_cast<size_t>(kind)]; }
    const AdConfig& config(game::AdKind kind) const { return config_.ad(kind); }

    void End(bool watched, double now);
    void StartReload(game::AdKind kind, double now);
    void PostAdEvent(std::string_view op, game::AdKind kind, const std::string& placement);
    void ReportAvailability();
    void UpdateBanner();

    const LocalServiceConfig& config_;
    game::AdsAnalyticsService& events_;
    EventQueue& queue_;
    std::array<KindState, game::kAdKindCount> kinds_;
    std::optional<ShownAd> open_;
    bool serviceReady_ = false;
    bool bannerRequested_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
};

}  // namespace sh::service
