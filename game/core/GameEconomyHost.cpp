/*
 * Answers the economy code from the current GameManager, looked up on each call, so a call made
 * while there is none gets a fallback: the base class's answer, false, or no action. The installer
 * puts its host in place in Awake and restores the earlier one in OnDestroy.
 */
#include "game/core/GameEconomyHost.h"

#include "engine/platform/Haptics.h"
#include "game/core/GameManager.h"
#include "game/core/LevelMenuSeam.h"
#include "game/services/LocalizationManager.h"

namespace sh::game {

void GameEconomyHost::ShowRV(std::function<void()> callback, std::string placement) {
    // Without the controller nothing is shown and nothing granted.
    if (GameManager::gm) GameManager::gm->ShowRV(std::move(callback), std::move(placement));
}

bool GameEconomyHost::RewardedAdAvailable() const {
    return GameManager::gm ? GameManager::gm->CheckForRvOrHighValueAdAvailable() : EconomyHost::RewardedAdAvailable();
}

void GameEconomyHost::ListenForRvAvailability(std::function<void()> listener) {
    // The choice is made once, at this call: a listener given to the base class is not moved over
    // when a controller appears later.
    if (GameManager::gm)
        GameManager::gm->rewardedAds.OnRVAvailabiltyChanged.Subscribe(std::move(listener));
    else
        EconomyHost::ListenForRvAvailability(std::move(listener));
}

bool GameEconomyHost::IsTutorialLevel() const {
    return GameManager::gm && GameManager::gm->isLevel0;
}

bool GameEconomyHost::IsFuelBased() const {
    return GameManager::gm && GameManager::gm->isFuelBased;
}

bool GameEconomyHost::IsCustomLevel() const {
    const GameManager* gm = GameManager::gm;
    return gm && gm->levelMenuManager && gm->levelMenuManager->isCustomLevel;
}

void GameEconomyHost::PlayLightHaptic() {
    Haptics::Play(HapticKind::LightImpact);
}

std::string GameEconomyHost::Localize(std::string_view key) const {
    return LocalizationManager::Instance ? LocalizationManager::Instance->GetTextInCurrentLanguage(key)
                                         : std::string{};
}

void GameEconomyHostInstaller::Awake() {
    // The host that was in place is kept for OnDestroy to put back.
    previous_ = EconomyHost::Install(&host_);
    installed_ = true;
}

void GameEconomyHostInstaller::OnDestroy() {
    if (!installed_) return;
    // Only undo our own installation.
    if (&EconomyHost::Current() == &host_) EconomyHost::Install(previous_);
    installed_ = false;
}

}  // namespace sh::game
