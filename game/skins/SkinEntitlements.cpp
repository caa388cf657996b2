/*
 * Answers the VIP question through one process-wide query, falling back to a scan of the store's
 * products for an active subscription when none is set.
 */
#include "game/skins/SkinEntitlements.h"

#include "game/config/AdsAnalyticsService.h"

namespace sh::game {

namespace {
std::function<bool()>& Query() {
    static std::function<bool()> query;
    return query;
}

}  // namespace

bool SkinEntitlements::StoreSubscriptionActive() {
    AdsAnalyticsService& service = AdsAnalyticsService::Instance();
    // An uninitialised store counts as no subscription, so a subscriber reads as non-VIP here
    // until it is ready.
    if (!service.IsStoreInitialized()) return false;
    for (const StoreProduct& p : service.GetAllProducts())
        if (p.type == ProductType::Subscription && p.purchaseActive) return true;
    return false;
}

bool SkinEntitlements::IsVip() {
    return Query() ? Query()() : StoreSubscriptionActive();
}

std::function<bool()> SkinEntitlements::SetVipQuery(std::function<bool()> query) {
    std::function<bool()> previous = std::move(Query());
    Query() = std::move(query);
    return previous;
}

}  // namespace sh::game
