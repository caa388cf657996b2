/*
 * A complete service that does nothing: readiness and availability are false, commands have empty
 * bodies and remote reads hand back the caller's fallback. It holds no state of its own and raises
 * none of the inherited signals, so code that waits for one after a call here gets no answer.
 * Subclasses override just the calls they need.
 */
#pragma once

#include "game/config/AdsAnalyticsService.h"

namespace sh::game {

// Answers when no service is installed: what a device without a connection sees. Doubles that
// answer only a few calls differently start from it.
class OfflineAdsAnalyticsService : public AdsAnalyticsService {
public:
    // These stay false however often they are polled, so a wait for readiness needs its own
    // time-out.
    bool IsInitialized() const override { return false; }
    bool IsRemoteConfigReady() const override { return false; }
    bool IsStoreInitialized() const override { return false; }

    void DesignEvent(std::string_view, float) override {}
    void ResourceEvent(ResourceFlow, std::string_view, float, std::string_view, std::string_view) override {}
    void LevelStarted(int) override {}
    void LevelCompleted() override {}
    void LevelFailed() override {}
    void RewardedAdSuggested(std::string_view, PlacementType) override {}
    void AttributionEvent(std::string_view) override {}
    void ReportPackageUsage(std::string_view, PackageUsage, bool) override {}

    bool IsRewardedAdAvailable() const override { return false; }
    // Neither a reward nor a closed or failed event follows, so callers should check availability
    // before they show an ad and pause for it.
    void ShowRewardedAd(std::string_view) override {}
    bool IsHighValueRewardedAdAvailable() const override { return false; }
    void ShowHighValueRewardedAd(std::string_view) override {}
    void PreloadHighValueRewardedAd() override {}
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::string_view) override {}
    bool IsHighValueInterstitialAvailable() const override { return false; }
    void ShowHighValueInterstitial(std::string_view) override {}
    void PreloadHighValueInterstitial() override {}
    void LoadBanner(BannerSize, BannerPosition) override {}
    void ShowBanner() override {}
    void HideBanner() override {}

    // Through these four, each DVR getter yields its compiled default.
    bool GetRemoteBool(std::string_view, bool fallback) const override { return fallback; }
    int32_t GetRemoteInt(std::string_view, int32_t fallback) const override { return fallback; }
    double GetRemoteDouble(std::string_view, double fallback) const override { return fallback; }
    std::string GetRemoteText(std::string_view, std::string_view fallback) const override {
        // Copies the text, so the result does not depend on the lifetime of the caller's view.
        return std::string(fallback);
    }

    void InitializeStore() override {}
    std::vector<StoreProduct> GetAllProducts() const override { return {}; }
    // An empty optional, whatever the id, so callers must test it before reading a price or title.
    std::optional<StoreProduct> GetProduct(std::string_view) const override { return std::nullopt; }
    void RestorePurchases() override {}
    // Ends without a success, failure or deferred signal; a purchase screen must not wait for one.
    void Purchase(std::string_view) override {}

    bool IsPrivacyProtectedRegion() const override { return false; }
    void OpenPrivacySettings() override {}
};

}  // namespace sh::game
