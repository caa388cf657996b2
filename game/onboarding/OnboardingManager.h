#pragma once
// Teaches a new player the start screen: one free upgrade per step, in teaching order, with a
// dimming overlay and a pointing hand ("Onboarding" counts the steps taken); then, when the
// player has gone `forced_upgrade_frequency` plays without upgrading, it pushes the cheapest
// upgrade they can afford the same way (paid); and once, at the session the power-ups arrive,
// it introduces them with a free magnet. The overlays keep play from starting until the
// pointed-at button is pressed.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace sh {
class RectTransform;
}

namespace sh::game {

class IncrementalUpgrade;
class Powerup;

class OnboardingManager : public Behaviour {
public:
    static OnboardingManager* instance;
    static constexpr const char* KEY_ONBOARDING = "Onboarding";
    static constexpr const char* KEY_POWERUP_ONBOARDING = "OnboardingPowerup";
    static constexpr const char* KEY_SESSIONS_WITHOUT_UPGRADE = "SessionsWithoutUpgrade";
    static constexpr const char* KEY_UPGRADE_FORCED_COUNT = "UpgradeForcedCount";

    // Scene wiring.
    GameObject* onboardingOverlayPanel = nullptr;   // inside the upgrade panel
    Transform* onboardingOverlayPanelHand = nullptr;
    std::vector<IncrementalUpgrade*> upgradeButtons;  // in teaching order
    GameObject* upgradePanel = nullptr;
    GameObject* powerupOverlayPanel = nullptr;      // inside the power-up panel
    Transform* powerupOverlayPanelHand = nullptr;
    GameObject* powerupPanel = nullptr;
    Powerup* magnetPowerup = nullptr;
    // Brings a start-screen panel in front of the rest of the start screen (under the popups).
    std::function<void(Transform*)> bringToFront;

    int sessionsWithoutUpgrade = 0;
    bool hasUpgradedThisSession = false;
    bool hasShownForcedUpgrade = false;
    bool completeCurrentUpgradeSet = false;
    std::string tutorialStep = "Tutorial";
    int stepDuration = 0;

    // Every step taken; also true for a player who never finished the tutorial level (they
    // reached the level by the development jump, and are not taught).
    bool IsOnboardingDone() const;
    void CheckForOnboarding();
    void IncrementOnboarding();
    void ResetSessionsWithoutUpgrade();
    void IncrementSessionsWithoutUpgrade();
    void ResetSessionsWithoutUpgradePlayerPref();
    void DisableOverlay();
    IncrementalUpgrade* FetchCheapestUpgrade() const;
    void ShowPowerupOnboarding();
    void HidePowerupOnboarding();

    // The button the hand points at now (null when none): what a player is asked to press.
    GameObject* PointedAt() const;
    // Whether one of the overlays dims the start screen now.
    bool OverlayShown() const;
    // Which upgrade step is taught (-1: none), and whether it is a forced one.
    int TeachingStep() const { return teaching_; }
    bool ShowingForcedUpgrade() const { return forced_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void PointHandAt(Transform* hand, Transform* target);
    int teaching_ = -1;
    bool forced_ = false;
    IncrementalUpgrade* pointed_ = nullptr;
    bool powerupIntroOpen_ = false;
};

}  // namespace sh::game
