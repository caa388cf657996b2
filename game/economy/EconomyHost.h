#pragma once
// What the wallets and upgrade buttons need from the game controller, behind one seam so
// they build and test on their own. The controller (or a thin adapter over it) installs
// itself with EconomyHost::Install; until then the defaults answer:
//   - ShowRV shows nothing and grants nothing (the only way to a rewarded grant is the
//     controller's gateway, which runs the callback on the service's payout),
//   - UpdateUpgradeVisuals redraws every upgrade panel of the current world,
//   - the level flags are false and texts are not localised,
//   - rewarded-ad availability is the service's answer, followed through its fill events.

#include <functional>
#include <string>
#include <string_view>

namespace sh::game {

class EconomyHost {
public:
    virtual ~EconomyHost() = default;

    // The rewarded-ad gateway (GameManager::ShowRV).
    virtual void ShowRV(std::function<void()> callback, std::string placement);
    // GameManager::updateUpgradeVisuals: the balance changed, affordability may have too.
    virtual void UpdateUpgradeVisuals();
    // A rewarded ad can be played now (GameManager::CheckForRvOrHighValueAdAvailable).
    virtual bool RewardedAdAvailable() const;
    // Calls `listener` whenever that may have changed (the controller's
    // OnRVAvailabiltyChanged), for as long as the event lives; capture a Handle in it.
    virtual void ListenForRvAvailability(std::function<void()> listener);
    // The level in play is the tutorial level (isLevel0).
    virtual bool IsTutorialLevel() const { return false; }
    // The timer is the fuel gauge (isFuelBased).
    virtual bool IsFuelBased() const { return false; }
    // The level in play was chosen from the level menu.
    virtual bool IsCustomLevel() const { return false; }
    // A light-impact haptic (coin landings).
    virtual void PlayLightHaptic() {}
    // The text of a language key in the current language; empty when there is none.
    virtual std::string Localize(std::string_view key) const { return {}; }

    static EconomyHost& Current();
    // Does not take ownership; returns the previous host (nullptr for the default one).
    static EconomyHost* Install(EconomyHost* host);
};

// Installs a host for the lifetime of this object (tests, the game scene).
class ScopedEconomyHost {
public:
    explicit ScopedEconomyHost(EconomyHost& host) : previous_(EconomyHost::Install(&host)) {}
    ~ScopedEconomyHost() { EconomyHost::Install(previous_); }
    ScopedEconomyHost(const ScopedEconomyHost&) = delete;
    ScopedEconomyHost& operator=(const ScopedEconomyHost&) = delete;

private:
    EconomyHost* previous_;
};

}  // namespace sh::game
