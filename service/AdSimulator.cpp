/*
 * Plays the part of an ad service on a clock the caller supplies, with one ad open at a time.
 * Advance applies fill changes, finishes loads and ends an ad whose time is up, so loads and timed
 * endings wait for its next call. Show, Finish and Close move the open ad on directly, and End is
 * the common way out, leading into a reload. Outcomes reach the game through the event queue, each
 * with a journal record; availability and the banner are reported when they change.
 */
#include "service/AdSimulator.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sh::service {

using game::AdEvent;
using game::AdKind;

namespace {

bool IsRewardedKind(AdKind kind) {
    return kind == AdKind::Rewarded || kind == AdKind::HighValueRewarded;
}
bool IsHighValue(AdKind kind) {
    return kind == AdKind::HighValueRewarded || kind == AdKind::HighValueInterstitial;
}

}  // namespace

AdSimulator::AdSimulator(const LocalServiceConfig& config, game::AdsAnalyticsService& events,
                         EventQueue& queue)
    : config_(config), events_(events), queue_(queue) {
    for (int k = 0; k < game::kAdKindCount; ++k) {
        const auto kind = static_cast<AdKind>(k);
        KindState& s = state(kind);
        s.fill = config.ad(kind).fill;
        // Standard ads load by themselves; high-value ones wait for a preload.
        s.loaded = !IsHighValue(kind);
    }
}

void AdSimulator::Advance(double now, bool serviceReady) {
    serviceReady_ = serviceReady;
    for (int k = 0; k < game::kAdKindCount; ++k) {
        const auto kind = static_cast<AdKind>(k);
        KindState& s = state(kind);
        const auto& changes = config(kind).fillChanges;
        // Takes every change that is due, so the latest wins after a long gap: with changes at 5
        // and 8, a call at 10 ends on the one at 8. The list must be in time order, as an entry
        // not yet due holds back those behind it.
        while (s.nextChange < changes.size() && changes[s.nextChange].at <= now)
            s.fill = changes[s.nextChange++].fill;
        if (s.loadDoneAt && *s.loadDoneAt <= now) {
            s.loaded = true;
            s.loadDoneAt.reset();
        }
    }
    // Runs after the loads above, so a reload started here finishes on a later Advance at the
    // earliest, even with a reload time of 0. The `ended` test keeps an ad that never closes from
    // ending again on each call.
    if (open_ && !open_->ended && now >= open_->endsAt)
        End(config(open_->kind).outcome == AdOutcome::Rewarded, now);
    UpdateBanner();
    ReportAvailability();
}

bool AdSimulator::IsAvailable(AdKind kind) const {
    const KindState& s = state(kind);
    // Fill and load are separate: losing fill hides a loaded ad without unloading it, so it is
    // available again as soon as fill returns.
    return serviceReady_ && s.fill && s.loaded && !(open_ && open_->kind == kind);
}

void AdSimulator::Show(AdKind kind, std::string_view placement, double now) {
    const std::string where(placement);
    if (kind == AdKind::Banner) return;
    if (open_) {
        Log::Warning("Service: ", game::ToString(kind), " \"", where,
                     "\" asked for while another ad is open; failed");
        PostAdEvent("failed", kind, where);
        return;
    }
    if (!IsAvailable(kind)) {
        PostAdEvent("failed", kind, where);
        return;
    }
    // The load is used up whether the ad then opens or fails by its configured outcome. The
    // refusals above leave it in place.
    state(kind).loaded = false;
    if (config(kind).outcome == AdOutcome::Failed) {
        PostAdEvent("failed", kind, where);
        StartReload(kind, now);
        ReportAvailability();
        return;
    }
    open_ = ShownAd{kind, where, now + config(kind).duration};
    PostAdEvent(IsRewardedKind(kind) ? "started" : "opened", kind, where);
    // An ad without a duration ends within this call instead of waiting for Advance; its opening
    // event is already posted, so the order of events holds.
    if (config(kind).duration <= 0) End(config(kind).outcome == AdOutcome::Rewarded, now);
    ReportAvailability();
}

void AdSimulator::Preload(AdKind kind, double now) {
    KindState& s = state(kind);
    // Asking again during a load changes nothing, so repeated calls do not push the finish time
    // back.
    if (s.loaded || s.loadDoneAt || (open_ && open_->kind == kind)) return;
    s.loadDoneAt = now + config(kind).reload;
}

void AdSimulator::LoadBanner() {
    // The request is remembered, so it may come before the service is ready or has fill; Advance
    // then completes it.
    bannerRequested_ = true;
    UpdateBanner();
}

std::optional<OpenAdState> AdSimulator::OpenAd(double now) const {
    if (!open_) return std::nullopt;
    // Held at 0 because an ad that never closes stays open past its end time.
    return OpenAdState{open_->kind, open_->placement, std::max(0.0, open_->endsAt - now)};
}

void AdSimulator::Finish(double now) {
    if (!open_) return;
    // Counts as watched whatever outcome is configured, so a rewarded ad pays even before its time
    // is up.
    End(true, now);
    ReportAvailability();
}

void AdSimulator::Close(double now) {
    if (!open_) return;
    End(false, now);
    ReportAvailability();
}

// The ad ends: a watched rewarded ad pays (twice with the duplicate fault), then it closes,
// unless the never-closes fault keeps it on screen for good.
void AdSimulator::End(bool watched, double now) {
    // Copied because `open_` is cleared before the reload needs the kind.
    const AdKind kind = open_->kind;
    if (watched && IsRewardedKind(kind) && !open_->ended) {
        PostAdEvent("rewarded", kind, open_->placement);
        if (config_.duplicateRewardedEvent) PostAdEvent("rewarded", kind, open_->placement);
    }
    // Set before the early return, so a later Finish on an ad that stays on screen does not pay
    // again. While it stays, `open_` remains set and Show fails for other ads.
    open_->ended = true;
    if (config_.adNeverCloses) return;
    PostAdEvent("closed", kind, open_->placement);
    open_.reset();
    StartReload(kind, now);
}

void AdSimulator::StartReload(AdKind kind, double now) {
    KindState& s = state(kind);
    s.loaded = false;
    // High-value ads also come through here, so after a show they reload without a new Preload.
    s.loadDoneAt = now + config(kind).reload;
}

void AdSimulator::PostAdEvent(std::string_view op, AdKind kind, const std::string& placement) {
    const bool rewarded = IsRewardedKind(kind);
    JournalRecord record("event", rewarded ? "rewarded" : "interstitial", op);
    record.Text("placement", placement).Bool("high_value", IsHighValue(kind));
    AdEvent event{kind, placement};
    game::ServiceSignal<const AdEvent&>* signal = nullptr;
    if (rewarded) {
        if (op == "started") signal = &events_.OnRewardedAdStarted;
        if (op == "rewarded") signal = &events_.OnRewardedAdRewarded;
        if (op == "closed") signal = &events_.OnRewardedAdClosed;
        if (op == "failed") signal = &events_.OnRewardedAdFailed;
    } else {
        if (op == "opened") signal = &events_.OnInterstitialOpened;
        if (op == "closed") signal = &events_.OnInterstitialClosed;
        if (op == "failed") signal = &events_.OnInterstitialFailed;
    }
    // The event is captured by value because End clears the open ad right after posting. An
    // operation with no matching signal is still journalled.
    queue_.Post(std::move(record), [signal, event] {
        if (signal) signal->Emit(event);
    });
}

void AdSimulator::ReportAvailability() {
    for (AdKind kind : {AdKind::Rewarded, AdKind::HighValueRewarded}) {
        KindState& s = state(kind);
        const bool available = IsAvailable(kind);
        // Compared with the last reported value, so calling this after each step posts an event
        // only on a real change.
        if (available == s.reportedAvailable) continue;
        s.reportedAvailable = available;
        JournalRecord record("event", "rewarded", "availability_changed");
        record.Bool("available", available).Bool("high_value", kind == AdKind::HighValueRewarded);
        auto* signal = kind == AdKind::Rewarded ? &events_.OnRewardedAdAvailabilityChanged
                                                : &events_.OnHighValueRewardedAdAvailabilityChanged;
        queue_.Post(std::move(record), [signal, available] { signal->Emit(available); });
    }
}

void AdSimulator::UpdateBanner() {
    const bool loaded = bannerRequested_ && serviceReady_ && state(AdKind::Banner).fill;
    // Fires on the change to loaded; a banner that loses fill or service and gets it back is
    // announced again.
    if (loaded && !bannerLoaded_) {
        queue_.Post(JournalRecord("event", "banner", "loaded"), [this] { events_.OnBannerLoaded.Emit(); });
    }
    bannerLoaded_ = loaded;
}

}  // namespace sh::service
