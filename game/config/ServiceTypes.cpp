/*
 * Maps the service enums to fixed words, and product types back from them. Each switch lists its
 * enumerators without a default label, so a compiler that checks switches can point out a new one
 * that has no word. The return after the switch catches a number cast to the enum that matches no
 * enumerator. Returned views refer to string literals, so callers may keep them.
 */
#include "game/config/ServiceTypes.h"

namespace sh::game {

std::string_view ToString(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::HighValueRewarded:
            return "high_value_rewarded";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::HighValueInterstitial:
            return "high_value_interstitial";
        case AdKind::Banner:
            return "banner";
    }
    return "unknown";
}

std::string_view ToString(ProductType type) {
    switch (type) {
        case ProductType::Consumable:
            return "consumable";
        case ProductType::NonConsumable:
            return "non-consumable";
        case ProductType::Subscription:
            return "subscription";
    }
    return "unknown";
}

std::string_view ToString(PurchaseFailure reason) {
    switch (reason) {
        case PurchaseFailure::Cancelled:
            return "cancelled";
        case PurchaseFailure::Failed:
            return "failed";
        case PurchaseFailure::StoreNotReady:
            return "store_not_ready";
        case PurchaseFailure::UnknownProduct:
            return "unknown_product";
        case PurchaseFailure::AlreadyOwned:
            return "already_owned";
        case PurchaseFailure::Busy:
            return "busy";
    }
    return "unknown";
}

std::string_view ToString(PackageUsage usage) {
    switch (usage) {
        case PackageUsage::Installed:
            return "installed";
        case PackageUsage::Enabled:
            return "enabled";
        case PackageUsage::Suggested:
            return "suggested";
        case PackageUsage::Triggered:
            return "triggered";
    }
    return "unknown";
}

// These words start with a capital, unlike those of the other overloads, so a comparison must use
// Source and not source.
std::string_view ToString(ResourceFlow flow) {
    switch (flow) {
        case ResourceFlow::Source:
            return "Source";
        case ResourceFlow::Sink:
            return "Sink";
    }
    return "unknown";
}

// Reverses ToString(ProductType) by exact match: non-consumable needs its hyphen and lower case.
// The word unknown gives none, so a value outside the enum doesn't survive the round trip.
std::optional<ProductType> ProductTypeFromString(std::string_view text) {
    if (text == "consumable") return ProductType::Consumable;
    if (text == "non-consumable") return ProductType::NonConsumable;
    if (text == "subscription") return ProductType::Subscription;
    return std::nullopt;
}

}  // namespace sh::game
