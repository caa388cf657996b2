#pragma once
// Whether the player holds VIP, as the skin shops ask it: a VIP card counts as owned while it
// is true. The query can be replaced (the VIP subscription installs its own, tests a fixed
// answer); by default it asks the game controller's flag and the store front for an active
// subscription.

#include <functional>

namespace sh::game {

class SkinEntitlements {
public:
    static bool IsVip();
    // Null restores the default query; returns the previous one.
    static std::function<bool()> SetVipQuery(std::function<bool()> query);
};

}  // namespace sh::game
