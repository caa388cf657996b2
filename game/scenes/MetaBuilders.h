#pragma once
// Builders of the start-screen and level-screen pieces this game's interface is made of.
// Each creates its object tree under the given canvas with stable names (QA taps use the
// paths below) and returns the parts the scene builder wires to the game controller.
// See game/scenes/README.md for how the game scene calls them.

#include <functional>
#include <string>
#include <vector>

#include "game/ui/UiStyle.h"

namespace sh {
class World;
class Transform;
class GameObject;
class Text;
class Image;
}  // namespace sh

namespace sh::game {

class CurrencyManager;
class IncrementalUpgrade;
class RVLoadingOverlay;
class UpgradePanel;
class Timeline;
class WeaponCollectionProgressBar;
class UnlockWeaponSprites;
class ProgressBarStars;

// "Canvas/CoinCounter", "Canvas/GemCounter" (each holds its CurrencyManager), flying icons
// under "Canvas/Flights" (kept over the other panels), templates under "Canvas/UiTemplates".
struct CurrencyCounters {
    CurrencyManager* coins = nullptr;  // GameManager::coinManager, key "CoinsOwned"
    CurrencyManager* gems = nullptr;   // GameManager::diamondManager, key "GemsOwned"
    GameObject* coinCounter = nullptr;
    GameObject* gemCounter = nullptr;
    Transform* flights = nullptr;
};
// `coin3DTemplate`: the world coin that flies from the level (null: world flights credit at
// once, with a log line).
CurrencyCounters BuildCurrencyCounters(World& world, Transform* canvas, GameObject* coin3DTemplate = nullptr);

// "Canvas/UpgradePanel" with "TimerUpgradeButton", "SizeUpgradeButton" and
// "PowerUpgradeButton" on the layer "UpgradeButton". Each button holds "Header", "Icon",
// "Gain", "Level", "Price", "AdFace" (with its spinner "AdFace/RvLoading"), "Grey" and
// "UpgradeVfx".
struct UpgradePanelParts {
    GameObject* root = nullptr;  // GameManager::upgradePanel
    UpgradePanel* panel = nullptr;
    IncrementalUpgrade* timer = nullptr;
    IncrementalUpgrade* size = nullptr;
    IncrementalUpgrade* power = nullptr;
};
UpgradePanelParts BuildUpgradePanel(World& world, Transform* canvas, CurrencyManager* coins);

// "Canvas/<name>" (default "Timeline"): "Circles" (one "Level_<n>" per circle), "PowerBar"
// ("PowerSlider", "BestSlider", "PowerValue", "BestValue", "AttemptLabel", "Stars"),
// "UnlockWeapon" ("Weapon_1" .. "Weapon_13").
enum class TimelineLayout { Dynamic, Static };
struct LevelTimelineParts {
    GameObject* root = nullptr;
    Timeline* timeline = nullptr;
    WeaponCollectionProgressBar* progressBar = nullptr;
    UnlockWeaponSprites* unlockWeaponSprites = nullptr;
    ProgressBarStars* stars = nullptr;
};
LevelTimelineParts BuildLevelTimeline(World& world, Transform* canvas,
                                      TimelineLayout layout = TimelineLayout::Dynamic,
                                      const std::string& name = "Timeline");

// "Canvas/GemsOfferPanel" (hidden): "TouchBlocker", "Popup" with "Title", "Amount",
// "ClaimButton" and "CloseButton". Open it with EnableRVPopup("Skins" or "Weapons").
class CurrencyRVPopup;
CurrencyRVPopup* BuildGemsOfferPopup(World& world, Transform* canvas, CurrencyManager* gems);

// A loading spinner ("RvLoading", a dark badge with a turning hourglass) at `at` on a
// rewarded-ad face or button, shown while no rewarded ad is ready; the overlay goes on `face`.
RVLoadingOverlay* AddRvSpinner(World& world, Transform* face, Vec2 at, float size = 64);

// "Canvas/HUD": "Timer" ("TimerIcon", "TimerText", "TimerFill"), "RestartButton" (hidden
// until play starts), "ZoomButton", "BonusLevelText".
struct HudCallbacks {
    std::function<void()> onRestart;  // GameManager::RestartGameClicked
    std::function<void()> onZoom;     // the camera's zoom toggle
};
struct HudParts {
    GameObject* root = nullptr;
    GameObject* timerRoot = nullptr;
    Text* timerText = nullptr;
    Image* timerFill = nullptr;
    Transform* timerPulse = nullptr;
    ButtonParts restartButton;
    ButtonParts zoomButton;
    Text* bonusLevelText = nullptr;
};
HudParts BuildHud(World& world, Transform* canvas, HudCallbacks callbacks);

}  // namespace sh::game
