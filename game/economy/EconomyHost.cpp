/*
 * Gives the economy code one current host: the installed one, or a static default when none is
 * set. The defaults here log a refused ad, redraw the upgrade panels, and take ad availability
 * straight from the ads service.
 */
#include "game/economy/EconomyHost.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/economy/UpgradePanel.h"

namespace sh::game {

namespace {
EconomyHost g_default;
EconomyHost* g_current = nullptr;
}  // namespace

void EconomyHost::ShowRV(std::function<void()> callback, std::string placement) {
    Log::Warning("No rewarded-ad gateway installed; nothing shown for ", placement);
}

void EconomyHost::UpdateUpgradeVisuals() {
    if (!World::HasCurrent()) return;
    for (UpgradePanel* panel : World::Current().FindObjectsOfType<UpgradePanel>(true)) panel->UpdateVisuals();
}

bool EconomyHost::RewardedAdAvailable() const {
    const AdsAnalyticsService& s = AdsAnalyticsService::Instance();
    if (s.IsRewardedAdAvailable()) return true;
    return ABTest::instance && ABTest::instance->highValueAds && s.IsHighValueRewardedAdAvailable();
}

void EconomyHost::ListenForRvAvailability(std::function<void()> listener) {
    AdsAnalyticsService& s = AdsAnalyticsService::Instance();
    // Both events share one listener and drop their flag, so it must query RewardedAdAvailable
    // itself for the combined answer.
    s.OnRewardedAdAvailabilityChanged.Subscribe([listener](bool) { listener(); });
    s.OnHighValueRewardedAdAvailabilityChanged.Subscribe([listener](bool) { listener(); });
}

EconomyHost& EconomyHost::Current() {
    return g_current ? *g_current : g_default;
}

EconomyHost* EconomyHost::Install(EconomyHost* host) {
    EconomyHost* previous = g_current;
    // Null returns to the default host. Nested installs must be undone in reverse order, each
    // putting back the pointer it got.
    g_current = host;
    return previous;
}

}  // namespace sh::game
