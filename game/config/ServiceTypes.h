#pragma once
// Plain values passed between the game and the ads-and-analytics service.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sh::game {

// Resource event flow: earned or spent.
enum class ResourceFlow : int { Source = 1, Sink = 2 };

enum class PlacementType : int { Default = 0 };

enum class AdKind : int { Rewarded = 0, HighValueRewarded, Interstitial, HighValueInterstitial, Banner };
inline constexpr int kAdKindCount = 5;

enum class BannerSize : int { Standard = 0 };
enum class BannerPosition : int { Bottom = 0 };

enum class ProductType : int { Consumable = 0, NonConsumable, Subscription };

enum class PurchaseFailure : int { Cancelled = 0, Failed, StoreNotReady, UnknownProduct, AlreadyOwned, Busy };

enum class PackageUsage : int { Installed = 0, Enabled, Suggested, Triggered };

struct SubscriptionInfo {
    bool isSubscribed = false;
    // Known while subscribed: when the current period ends (UTC ms) and how long is left.
    std::optional<int64_t> expiresAtMs;
    std::optional<double> remainingSeconds;
};

struct StoreProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    float price = 0.0f;
    std::string currencyCode;
    bool purchaseActive = false;                   // owned non-consumable, or a subscription in its period
    std::optional<SubscriptionInfo> subscription;  // subscriptions only
};

std::string_view ToString(AdKind kind);
std::string_view ToString(ProductType type);
std::string_view ToString(PurchaseFailure reason);
std::string_view ToString(PackageUsage usage);
std::string_view ToString(ResourceFlow flow);
std::optional<ProductType> ProductTypeFromString(std::string_view text);

}  // namespace sh::game
