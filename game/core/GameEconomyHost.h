#pragma once
// Puts the game controller behind the wallets' and upgrades' seam while the game scene lives:
// their rewarded ads go through the controller's gateway, their flags come from the level.

#include <memory>

#include "engine/core/Behaviour.h"
#include "game/economy/EconomyHost.h"

namespace sh::game {

class GameEconomyHost : public EconomyHost {
public:
    void ShowRV(std::function<void()> callback, std::string placement) override;
    bool RewardedAdAvailable() const override;
    void ListenForRvAvailability(std::function<void()> listener) override;
    bool IsTutorialLevel() const override;
    bool IsFuelBased() const override;
    bool IsCustomLevel() const override;
    void PlayLightHaptic() override;
    std::string Localize(std::string_view key) const override;
};

// Installs a GameEconomyHost from Awake to OnDestroy.
class GameEconomyHostInstaller : public Behaviour {
public:
    GameEconomyHostInstaller() = default;
    GameEconomyHostInstaller(const GameEconomyHostInstaller&) = delete;
    void Awake() override;
    void OnDestroy() override;

private:
    GameEconomyHost host_;
    EconomyHost* previous_ = nullptr;
    bool installed_ = false;
};

}  // namespace sh::game
