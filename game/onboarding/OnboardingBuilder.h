#pragma once
// The onboarding's interface: the dimming overlay and pointing hand inside the upgrade panel
// ("Canvas/UpgradePanel/OnboardingOverlay", ".../OnboardingHand"), the power-up overlay and
// its hand inside the power-up panel ("Canvas/PowerupPanel/PowerupOverlay", ".../PowerupHand"),
// and the first screen's demonstration card ("Canvas/TutorialPanel").

#include <vector>

namespace sh {
class World;
class Transform;
class GameObject;
class Renderer;
}  // namespace sh

namespace sh::game {

class IncrementalUpgrade;
class OnboardingManager;
class Powerup;
class Tutorial;

OnboardingManager* BuildOnboarding(World& w, GameObject* upgradePanel, std::vector<IncrementalUpgrade*> upgrades,
                                   GameObject* powerupPanel, Powerup* magnet);
// The demonstration card, hidden; it loops while shown.
Tutorial* BuildTutorial(World& w, Transform* canvas, Renderer* renderer);

}  // namespace sh::game
