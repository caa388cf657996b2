#pragma once
// The sandbox store front: a configured catalogue, purchase outcomes per product, deferred
// purchases granted at the next initialise, restore, and subscription periods on the UTC clock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/AdsAnalyticsService.h"
#include "service/EntitlementStore.h"
#include "service/EventQueue.h"
#include "service/LocalServiceConfig.h"

namespace sh::service {

class SandboxStore {
public:
    SandboxStore(const LocalServiceConfig& config, EntitlementStore& entitlements,
                 game::AdsAnalyticsService& events, EventQueue& queue);

    bool IsInitialized() const { return initialized_; }
    void Initialize(double now, int64_t utcMs);
    void Advance(double now, int64_t utcMs);

    std::vector<game::StoreProduct> Products(int64_t utcMs) const;
    std::optional<game::StoreProduct> Product(std::string_view id, int64_t utcMs) const;

    void Purchase(std::string_view id, int64_t utcMs);
    void Restore();

private:
    game::StoreProduct View(const ProductConfig& product, int64_t utcMs) const;
    void FinishInitialize(int64_t utcMs);
    void Grant(const ProductConfig& product, int64_t utcMs);
    void PostFailure(const std::string& id, game::PurchaseFailure reason);

    const LocalServiceConfig& config_;
    EntitlementStore& entitlements_;
    game::AdsAnalyticsService& events_;
    EventQueue& queue_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::optional<double> initializeDoneAt_;  // none while initializing: never
};

}  // namespace sh::service
