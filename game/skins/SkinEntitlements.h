#pragma once
// Whether the player holds VIP, as the skin shops ask it: a VIP card counts as owned while it
// is true. The query can be replaced (the scene adds the game controller's VIP flag, the VIP
// subscription may install its own, tests a fixed answer); by default it asks the store front
// for an active subscription.

#include <functional>

namespace sh::game {

class SkinEntitlements {
public:
    static bool IsVip();
    // The default query: the store front reports an active subscription.
    static bool StoreSubscriptionActive();
    // Null restores the default query; returns the previous one.
    static std::function<bool()> SetVipQuery(std::function<bool()> query);
};

}  // namespace sh::game
