#pragma once
// The game's one door to the outside ads-and-analytics service: analytics events, ads, remote
// variables, the store front and the privacy flag. One process-wide instance is installed at
// start-up; until then (and after SetInstance(nullptr)) an offline service answers: no ads, no
// store, every remote variable at its default.
//
// Calls return at once. Events reach the game only through the signals below, delivered by the
// implementation from the frame loop, never from inside one of these calls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ServiceSignal.h"
#include "game/config/ServiceTypes.h"

namespace sh::game {

struct AdEvent {
    AdKind kind = AdKind::Rewarded;
    std::string placement;
};

class AdsAnalyticsService {
public:
    AdsAnalyticsService() = default;
    virtual ~AdsAnalyticsService() = default;
    AdsAnalyticsService(const AdsAnalyticsService&) = delete;
    AdsAnalyticsService& operator=(const AdsAnalyticsService&) = delete;

    static AdsAnalyticsService& Instance();
    // Does not take ownership; returns the previous instance (nullptr for the offline one).
    static AdsAnalyticsService* SetInstance(AdsAnalyticsService* service);

    // Readiness: the boot waits for all three or a time-out.
    virtual bool IsInitialized() const = 0;
    virtual bool IsRemoteConfigReady() const = 0;
    virtual bool IsStoreInitialized() const = 0;

    // Analytics, fire and forget.
    virtual void DesignEvent(std::string_view name, float value = 0.0f) = 0;
    virtual void ResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                               std::string_view itemType, std::string_view itemId) = 0;
    virtual void LevelStarted(int visualLevelNumber) = 0;
    virtual void LevelCompleted() = 0;
    virtual void LevelFailed() = 0;
    virtual void RewardedAdSuggested(std::string_view placement,
                                     PlacementType type = PlacementType::Default) = 0;
    virtual void AttributionEvent(std::string_view name) = 0;
    virtual void ReportPackageUsage(std::string_view packageId, PackageUsage usage, bool value) = 0;

    void PackageInstalled(std::string_view packageId) {
        ReportPackageUsage(packageId, PackageUsage::Installed, true);
    }
    void PackageEnabled(std::string_view packageId, bool enabled) {
        ReportPackageUsage(packageId, PackageUsage::Enabled, enabled);
    }
    void PackageSuggested(std::string_view packageId, bool suggested) {
        ReportPackageUsage(packageId, PackageUsage::Suggested, suggested);
    }
    void PackageTriggered(std::string_view packageId) {
        ReportPackageUsage(packageId, PackageUsage::Triggered, true);
    }

    // Rewarded ads. The reward is granted only on OnRewardedAdRewarded.
    virtual bool IsRewardedAdAvailable() const = 0;
    virtual void ShowRewardedAd(std::string_view placement) = 0;
    virtual bool IsHighValueRewardedAdAvailable() const = 0;
    virtual void ShowHighValueRewardedAd(std::string_view placement) = 0;
    virtual void PreloadHighValueRewardedAd() = 0;

    // Interstitials.
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;
    virtual bool IsHighValueInterstitialAvailable() const = 0;
    virtual void ShowHighValueInterstitial(std::string_view placement) = 0;
    virtual void PreloadHighValueInterstitial() = 0;

    // Banner.
    virtual void LoadBanner(BannerSize size = BannerSize::Standard,
                            BannerPosition position = BannerPosition::Bottom) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    // Remote variables: the served value, else `fallback`.
    virtual bool GetRemoteBool(std::string_view key, bool fallback) const = 0;
    virtual int32_t GetRemoteInt(std::string_view key, int32_t fallback) const = 0;
    virtual double GetRemoteDouble(std::string_view key, double fallback) const = 0;
    virtual std::string GetRemoteText(std::string_view key, std::string_view fallback) const = 0;

    // Store front.
    virtual void InitializeStore() = 0;
    virtual std::vector<StoreProduct> GetAllProducts() const = 0;
    virtual std::optional<StoreProduct> GetProduct(std::string_view productId) const = 0;
    virtual void RestorePurchases() = 0;
    virtual void Purchase(std::string_view productId) = 0;

    // Privacy.
    virtual bool IsPrivacyProtectedRegion() const = 0;
    virtual void OpenPrivacySettings() = 0;

    // Events.
    ServiceSignal<> OnInitialized;  // once
    ServiceSignal<> OnRemoteConfigReady;

    ServiceSignal<const AdEvent&> OnRewardedAdStarted;
    ServiceSignal<const AdEvent&> OnRewardedAdRewarded;
    ServiceSignal<const AdEvent&> OnRewardedAdClosed;
    ServiceSignal<const AdEvent&> OnRewardedAdFailed;
    ServiceSignal<bool> OnRewardedAdAvailabilityChanged;
    ServiceSignal<bool> OnHighValueRewardedAdAvailabilityChanged;

    ServiceSignal<const AdEvent&> OnInterstitialOpened;
    ServiceSignal<const AdEvent&> OnInterstitialClosed;
    ServiceSignal<const AdEvent&> OnInterstitialFailed;

    ServiceSignal<> OnBannerLoaded;

    ServiceSignal<> OnStoreInitialized;
    ServiceSignal<> OnStoreInitializeFailed;
    ServiceSignal<> OnProductsRetrieved;
    ServiceSignal<const StoreProduct&> OnPurchaseSucceeded;
    ServiceSignal<const std::string&, PurchaseFailure> OnPurchaseFailed;
    ServiceSignal<const std::string&> OnPurchaseDeferred;
    ServiceSignal<> OnPurchasesRestored;
};

// Installs a service for the lifetime of this object (tests), then puts back the previous one.
class ScopedServiceInstance {
public:
    explicit ScopedServiceInstance(AdsAnalyticsService& service)
        : previous_(AdsAnalyticsService::SetInstance(&service)) {}
    ~ScopedServiceInstance() { AdsAnalyticsService::SetInstance(previous_); }
    ScopedServiceInstance(const ScopedServiceInstance&) = delete;
    ScopedServiceInstance& operator=(const ScopedServiceInstance&) = delete;

private:
    AdsAnalyticsService* previous_;
};

}  // namespace sh::game
