#pragma once
// What the local service serves and how it behaves, read from the --service-config JSON file
// (format: content/service/README.md). Every bad member is logged and replaced by its default.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ServiceTypes.h"
#include "service/RemoteValues.h"

namespace sh::service {

// How a shown ad ends on its own. For interstitials "rewarded" and "skipped" both mean shown.
enum class AdOutcome { Rewarded, Skipped, Failed };

enum class PurchaseOutcome { Success, Cancel, Fail, Deferred };

struct FillChange {
    double at = 0.0;  // seconds of real time since the service started
    bool fill = false;
};

struct AdConfig {
    bool fill = true;
    std::vector<FillChange> fillChanges;  // sorted by time
    AdOutcome outcome = AdOutcome::Rewarded;
    double duration = 0.0;  // seconds of real time the ad stays open
    double reload = 1.0;    // seconds until the next ad of this kind is loaded
};

struct ProductConfig {
    std::string id;
    game::ProductType type = game::ProductType::Consumable;
    float price = 0.0f;
    std::string currencyCode = "USD";
    PurchaseOutcome outcome = PurchaseOutcome::Success;
    double periodDays = 7.0;  // subscriptions
};

struct LocalServiceConfig {
    // Seconds of real time until ready; none = never (exercises the boot time-out). The store's
    // delay counts from its initialise call.
    std::optional<double> serviceReadyAfter = 0.0;
    std::optional<double> remoteConfigReadyAfter = 0.0;
    std::optional<double> storeReadyAfter = 0.0;
    bool storeInitializeFails = false;

    RemoteValues remoteVariables;
    std::array<AdConfig, game::kAdKindCount> ads = DefaultAds();
    std::vector<ProductConfig> products;
    bool privacyProtectedRegion = false;

    // Fault switches for robustness tests.
    bool duplicateRewardedEvent = false;  // the rewarded event arrives twice for one show
    bool adNeverCloses = false;           // a shown ad never sends its closed event

    // The service token. Never written to the journal or the log.
    std::string token;

    AdConfig& ad(game::AdKind kind) { return ads[static_cast<size_t>(kind)]; }
    const AdConfig& ad(game::AdKind kind) const { return ads[static_cast<size_t>(kind)]; }
    const ProductConfig* FindProduct(std::string_view id) const;

    // Standard ads filled, high-value ones not (they also need a preload).
    static std::array<AdConfig, game::kAdKindCount> DefaultAds();
};

LocalServiceConfig ParseLocalServiceConfig(std::string_view jsonText,
                                           std::string_view sourceName = "service config");
// A missing or unreadable file is logged and gives the defaults.
LocalServiceConfig LoadLocalServiceConfig(const std::string& path);

std::string_view ToString(AdOutcome outcome);
std::string_view ToString(PurchaseOutcome outcome);

}  // namespace sh::service
