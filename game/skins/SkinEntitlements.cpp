#include "game/skins/SkinEntitlements.h"

#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"

namespace sh::game {

namespace {
std::function<bool()>& Query() {
    static std::function<bool()> query;
    return query;
}

bool DefaultVip() {
    if (GameManager::gm && GameManager::gm->isVip) return true;
    AdsAnalyticsService& service = AdsAnalyticsService::Instance();
    if (!service.IsStoreInitialized()) return false;
    for (const StoreProduct& p : service.GetAllProducts())
        if (p.type == ProductType::Subscription && p.purchaseActive) return true;
    return false;
}
}  // namespace

bool SkinEntitlements::IsVip() {
    return Query() ? Query()() : DefaultVip();
}

std::function<bool()> SkinEntitlements::SetVipQuery(std::function<bool()> query) {
    std::function<bool()> previous = std::move(Query());
    Query() = std::move(query);
    return previous;
}

}  // namespace sh::game
