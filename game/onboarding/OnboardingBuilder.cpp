/*
 * Builds the upgrade and powerup lessons and the swallowing demonstration, and hands their parts
 * to OnboardingManager and Tutorial. Overlays, hands and the tutorial card are created hidden.
 * Creation order matters because later siblings are drawn on top: each dim covers what its panel
 * already holds, so the panels need their contents first, and the hand comes after the dim so it
 * stays bright.
 */
#include "game/onboarding/OnboardingBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameLayers.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/onboarding/OnboardingManager.h"
#include "game/onboarding/Tutorial.h"
#include "game/powerups/Powerup.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiSpace.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

// A dim over everything drawn before its panel; it takes the presses, so play cannot start.
GameObject* Overlay(World& w, Transform* panel, const char* name) {
    // At 8000 units square the dim is not limited to the panel's own rectangle and darkens what
    // lies around it too.
    Image* dim = UiPlainImage(w, panel, name, Color(0.05f, 0.04f, 0.10f, 0.62f), {0, 0}, {8000, 8000});
    SetLayerInTree(dim->gameObject(), layers::UpgradeButtonLayer());
    dim->gameObject()->SetActive(false);
    return dim->gameObject();
}

Transform* Hand(World& w, Transform* panel, const char* name, Vec2 at) {
    Image* hand = UiIcon(w, panel, name, "hand", at, 170);
    // The hand lies over the button it points at, so it must let the press through.
    hand->raycastTarget = false;
    hand->gameObject()->SetActive(false);
    return hand->transform();
}

}  // namespace

OnboardingManager* BuildOnboarding(World& w, GameObject* upgradePanel, std::vector<IncrementalUpgrade*> upgrades,
                                   GameObject* powerupPanel, Powerup* magnet) {
    auto* m = w.Create("OnboardingManager")->AddComponent<OnboardingManager>();
    // The parameter is moved from here; read m->upgradeButtons below.
    m->upgradeButtons = std::move(upgrades);
    m->upgradePanel = upgradePanel;
    m->powerupPanel = powerupPanel;
    m->magnetPowerup = magnet;
    // A null panel just leaves its overlay and hand unset; the two lessons are independent.
    if (upgradePanel) {
        Transform* p = upgradePanel->transform();
        m->onboardingOverlayPanel = Overlay(w, p, "OnboardingOverlay");
        // The hand keeps its height, just under the buttons' centre; its x follows the button taught.
        float y = -40;
        // Measured from the first button in the panel's coordinates: a centre at 200 puts the hand
        // at 90. With no usable first button the -40 stays.
        if (!m->upgradeButtons.empty() && m->upgradeButtons[0])
            if (auto* rt = m->upgradeButtons[0]->gameObject()->GetComponent<RectTransform>())
                y = AnchoredPositionOver(rt, p).y - 110;
        m->onboardingOverlayPanelHand = Hand(w, p, "OnboardingHand", {0, y});
    }
    if (powerupPanel) {
        Transform* p = powerupPanel->transform();
        m->powerupOverlayPanel = Overlay(w, p, "PowerupOverlay");
        m->powerupOverlayPanelHand = Hand(w, p, "PowerupHand", {0, 0});
    }
    return m;
}

Tutorial* BuildTutorial(World& w, Transform* canvas, Renderer* renderer) {
    Image* card = UiPanel(w, canvas, "TutorialPanel", {0, 440}, {820, 470}, ButtonSkin::Panel);
    // Otherwise the card would take presses meant for what lies under it.
    card->raycastTarget = false;
    Transform* c = card->transform();
    Text* caption = UiLabel(w, c, "Caption", "SWALLOW WEAPONS TO GROW!", 50, {0, 180}, {780, 80});
    caption->color = style::kCoin;
    caption->gameObject()->AddComponent<LocalizedText_TMP>("Tutorial_Swallow");
    // The ground strip the row stands on, the hole under it, the weapons in a row.
    Image* ground = UiPlainImage(w, c, "Ground", Color(0.86f, 0.92f, 0.98f, 1), {0, -10}, {760, 150}, 40);
    ground->raycastTarget = false;
    auto* tutorial = card->gameObject()->AddComponent<Tutorial>();
    // The hole: its blue rim with the dark opening over it.
    Image* hole = UiPlainImage(w, ground->transform(), "Hole", Color(0.25f, 0.60f, 1.0f, 0.9f), {300, -10}, {124, 124}, 62);
    hole->raycastTarget = false;
    // The opening is 16 smaller than the hole, leaving a rim 8 wide all round; both radii are half
    // the size, which makes circles.
    UiPlainImage(w, hole->transform(), "Opening", Color(0.08f, 0.06f, 0.14f, 1), {0, 0}, {108, 108}, 54)->raycastTarget = false;
    tutorial->hole = hole->gameObject()->GetComponent<RectTransform>();
    const char* kinds[] = {"Bullet", "ShotgunShell", "Grenade"};
    for (int i = 0; i < 3; ++i) {
        // Weapon 0 stands at 140, the others at -60 and -260, so the row runs leftwards from the
        // hole at 300 and the list starts with the nearest. Hole and weapons share the ground as
        // parent, which keeps their anchored positions comparable.
        Image* weapon = UiPlainImage(w, ground->transform(), std::string("Weapon") + std::to_string(i), Color::White(),
                                     {140.0f - 200.0f * i, 14}, {100, 100});
        weapon->sprite = UiArt::LoadImage(std::string("ui/weapons/") + kinds[i] + "_default.png", renderer);
        weapon->raycastTarget = false;
        tutorial->weapons.push_back(weapon->gameObject()->GetComponent<RectTransform>());
    }
    Text* score = UiLabel(w, c, "ScoreText", "+1", 56, {0, 50}, {200, 80});
    score->color = style::kPositive;
    score->gameObject()->SetActive(false);
    tutorial->textVFX = score;
    Image* track = UiPlainImage(w, c, "ProgressBar", Color(0.10f, 0.08f, 0.16f, 0.85f), {-40, -160}, {600, 44}, 22);
    track->raycastTarget = false;
    // Leaves a border of 6 at the ends and 5 above and below inside the 600 by 44 track.
    Image* fill = UiPlainImage(w, track->transform(), "Fill", style::kCoin, {0, 0}, {588, 34}, 17);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    tutorial->progressBar = fill;
    tutorial->progressBarText = UiLabel(w, c, "ProgressText", "0", 48, {320, -160}, {120, 60});
    card->gameObject()->SetActive(false);
    return tutorial;
}

}  // namespace sh::game
