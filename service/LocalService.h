#pragma once
// The ads-and-analytics service the game ships with: a faithful local stand-in for the outside
// one. Calls return at once and are journaled; the events they cause wait in a queue that only
// Pump() delivers, once per frame from the frame loop. Readiness, fill, ad outcomes and store
// outcomes come from a LocalServiceConfig.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/AdsAnalyticsService.h"
#include "service/AdSimulator.h"
#include "service/EntitlementStore.h"
#include "service/EventQueue.h"
#include "service/Journal.h"
#include "service/LocalServiceConfig.h"
#include "service/SandboxStore.h"
#include "service/ServiceClocks.h"

namespace sh::service {

struct LocalServiceOptions {
    ServiceClocks clocks;
    // Where the entitlement file lives (beside the save file); empty keeps purchases in memory.
    std::string dataDirectory;
    // --events FILE: opened before anything happens, so the journal misses nothing.
    std::string journalPath;
};

class LocalService final : public game::AdsAnalyticsService {
public:
    explicit LocalService(LocalServiceConfig config = {}, LocalServiceOptions options = {});
    ~LocalService() override;

    // Starts (or restarts) the journal in another file.
    bool OpenJournal(const std::string& path);
    Journal& journal() { return journal_; }

    // Advances the simulation to the current real time and delivers the waiting events.
    void Pump();
    size_t PendingEventCount() const { return queue_.size(); }

    // The full-screen test ad: its state, and what its "Finish" and "Close" buttons call.
    std::optional<OpenAdState> OpenAd() const;
    void FinishAd();
    void CloseAd();
    bool IsBannerShowing() const { return ads_.IsBannerShowing(); }

    const LocalServiceConfig& config() const { return config_; }

    // AdsAnalyticsService.
    bool IsInitialized() const override { return initialized_; }
    bool IsRemoteConfigReady() const override { return remoteConfigReady_; }
    bool IsStoreInitialized() const override { return store_.IsInitialized(); }

    void DesignEvent(std::string_view name, float value = 0.0f) override;
    void ResourceEvent(game::ResourceFlow flow, std::string_view currency, float amount,
                       std::string_view itemType, std::string_view itemId) override;
    void LevelStarted(int visualLevelNumber) override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void RewardedAdSuggested(std::string_view placement,
                             game::PlacementType type = game::PlacementType::Default) override;
    void AttributionEvent(std::string_view name) override;
    void ReportPackageUsage(std::string_view packageId, game::PackageUsage usage, bool value) override;

    bool IsRewardedAdAvailable() const override { return ads_.IsAvailable(game::AdKind::Rewarded); }
    void ShowRewardedAd(std::string_view placement) override;
    bool IsHighValueRewardedAdAvailable() const override {
        return ads_.IsAvailable(game::AdKind::HighValueRewarded);
    }
    void ShowHighValueRewardedAd(std::string_view placement) override;
    void PreloadHighValueRewardedAd() override;
    bool IsInterstitialAvailable() const override { return ads_.IsAvailable(game::AdKind::Interstitial); }
    void ShowInterstitial(std::string_view placement) override;
    bool IsHighValueInterstitialAvailable() const override {
        return ads_.IsAvailable(game::AdKind::HighValueInterstitial);
    }
    void ShowHighValueInterstitial(std::string_view placement) override;
    void PreloadHighValueInterstitial() override;
    // Defaults repeated from the interface so calls on a LocalService read the same.
    void LoadBanner(game::BannerSize size = game::BannerSize::Standard,
                    game::BannerPosition position = game::BannerPosition::Bottom) override;
    void ShowBanner() override;
    void HideBanner() override;

    bool GetRemoteBool(std::string_view key, bool fallback) const override;
    int32_t GetRemoteInt(std::string_view key, int32_t fallback) const override;
    double GetRemoteDouble(std::string_view key, double fallback) const override;
    std::string GetRemoteText(std::string_view key, std::string_view fallback) const override;

    void InitializeStore() override;
    std::vector<game::StoreProduct> GetAllProducts() const override;
    std::optional<game::StoreProduct> GetProduct(std::string_view productId) const override;
    void RestorePurchases() override;
    void Purchase(std::string_view productId) override;

    bool IsPrivacyProtectedRegion() const override { return config_.privacyProtectedRegion; }
    void OpenPrivacySettings() override;

private:
    double Now() const;  // real seconds since the service started
    int64_t UtcNow() const { return clocks_.utcMs(); }
    void Advance();
    void Call(const JournalRecord& record) { journal_.Write(record); }
    template <typename T>
    std::optional<T> Served(std::string_view key) const;

    LocalServiceConfig config_;
    ServiceClocks clocks_;
    double startReal_ = 0.0;
    Journal journal_;
    EventQueue queue_;
    EntitlementStore entitlements_;
    AdSimulator ads_;
    SandboxStore store_;
    bool initialized_ = false;
    bool remoteConfigReady_ = false;
};

}  // namespace sh::service
