/*
 * Builds the power-up buttons, the speed banner and the combo offer in code, then hands their
 * parts to one PowerupsManager. BuildButton() makes one button with its styler, flight feedback
 * and Powerup; BuildPowerups() runs it for each entry of kKinds and connects the results. A press
 * travels from the button's animator to Powerup::PowerupClicked(), and an activation from there
 * through onActivatedByButtonClick to the manager. The panel, banner and offer are left inactive,
 * so nothing shows until they are switched on.
 */
#include "game/powerups/PowerupsBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameLayers.h"
#include "game/economy/RVLoadingOverlay.h"
#include "game/monetization/PowerupInventory.h"
#include "game/powerups/PowerUpButtonFeedback.h"
#include "game/powerups/PowerUpButtonStyler.h"
#include "game/powerups/Powerup.h"
#include "game/powerups/PowerupsManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/FlyToUi.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

constexpr float kButton = 150;
// The column's buttons, top to bottom, from the canvas's left edge (reference units).
constexpr float kColumnX = 100;
// Centres are 190 apart; with buttons 150 high that leaves a gap of 40. There is one entry for
// each entry of kKinds.
constexpr float kColumnY[] = {40, -150, -340};

struct Kind {
    const char* id;      // the placement id (and save keys)
    const char* name;    // the button's element name
    const char* icon;
    ButtonSkin skin;
};
// The order matters: BuildPowerups() wires buttons[0], [1] and [2] to the manager as magnet, timer
// and speed, and the combo tiles follow it too.
constexpr Kind kKinds[] = {
    {PowerupInventory::kMagnet, "MagnetButton", "magnet", ButtonSkin::Purple},
    {PowerupInventory::kTimer, "TimerButton", "timer", ButtonSkin::Blue},
    {PowerupInventory::kSpeed, "SpeedButton", "speed", ButtonSkin::Yellow},
};

// A corner radius of half the height rounds the ends fully. It takes no raycasts, so a press on a
// pill reaches the button beneath.
Image* Pill(World& w, Transform* parent, const char* name, Color color, Vec2 pos, Vec2 size) {
    Image* pill = UiPlainImage(w, parent, name, color, pos, size, size.y * 0.5f);
    pill->raycastTarget = false;
    return pill;
}

struct ButtonBuild {
    Powerup* powerup = nullptr;
    // Stays null for the other kinds.
    Text* valueText = nullptr;  // the timer's "+5s"
};

ButtonBuild BuildButton(World& w, Transform* panel, const Kind& kind, Vec2 pos, Transform* flights) {
    ButtonParts b = UiButton(w, panel, kind.name, kind.skin, pos, {kButton, kButton}, {0, 0.5f});
    Transform* t = b.root->transform();
    // Compared as strings, since comparing the two char pointers would test addresses and not
    // text.
    const bool timer = std::string(kind.id) == PowerupInventory::kTimer;
    // The timer's icon is smaller and sits higher to make room for the value label below it.
    UiIcon(w, t, "Icon", kind.icon, {0, timer ? 16.0f : 6.0f}, timer ? 92.0f : 104.0f)->raycastTarget = false;
    ButtonBuild out;
    if (timer) out.valueText = UiLabel(w, t, "Value", "+5s", 38, {0, -46}, {140, 46});

    // Charges owned, in a dark pill over the upper right corner ...
    Image* countPill = Pill(w, t, "Count", style::kInk, {56, 62}, {78, 48});
    Text* count = UiLabel(w, countPill->transform(), "Text", "x0", 34, {0, 2}, {78, 46});
    count->color = style::kCoin;
    // ... or, with none, the video icon there, with its loading cover.
    Image* video = UiIcon(w, t, "RVIcon", "video", {56, 62}, 62);
    video->raycastTarget = false;
    // Parented to the video icon, so the cover goes wherever the icon goes.
    Image* loading = Pill(w, video->transform(), "RVLoading", Color(0.10f, 0.08f, 0.16f, 0.75f), {0, 0}, {62, 62});
    UiIcon(w, loading->transform(), "Hourglass", "hourglass", {0, 0}, 46)->raycastTarget = false;
    loading->gameObject()->AddComponent<SpinnerMotion>();
    loading->gameObject()->SetActive(false);
    // The onboarding's free go, across the foot of the button.
    Image* freePill = Pill(w, t, "Free", style::kPositive, {0, -68}, {128, 48});
    UiLabel(w, freePill->transform(), "Text", "FREE", 34, {0, 2}, {128, 46})
        ->gameObject()->AddComponent<LocalizedText_TMP>("Free");
    // A super charge owned (or the super one on): a star over the upper left corner.
    Image* superMark = UiIcon(w, t, "Super", "star", {-58, 60}, 62);
    superMark->raycastTarget = false;
    // On: a dark cover with a tick; the button takes no clicks.
    Image* cover = UiPlainImage(w, t, "ActiveOverlay", Color(0.05f, 0.04f, 0.10f, 0.55f), {0, 4}, {kButton - 10, kButton - 12}, 30);
    cover->raycastTarget = false;
    UiIcon(w, cover->transform(), "Check", "check", {0, 0}, 84)->raycastTarget = false;
    cover->gameObject()->SetActive(false);
    // Starts empty and switched off; the styler gets the reference.
    Text* gems = UiLabel(w, t, "GemsCost", "", 30, {0, -68}, {128, 44});
    gems->gameObject()->SetActive(false);

    // Added before the styler, which stores a pointer to it.
    auto* overlay = b.root->AddComponent<RVLoadingOverlay>();
    overlay->_loadingOverlay = loading->gameObject();
    auto* styler = b.root->AddComponent<PowerUpButtonStyler>();
    styler->rvIcon = video->gameObject();
    styler->gemsCostText = gems;
    styler->freeIndicator = freePill->gameObject();
    styler->ownedCountText = count;
    styler->superIndicator = superMark->gameObject();
    styler->ownedCountBadge = countPill->gameObject();
    styler->buttonAnimator = b.animator;
    styler->rvLoadingOverlay = overlay;
    styler->buttonOverlay = cover->gameObject();

    // The flight: icons of this kind fly from where they were won into a stand-in of the button.
    auto* feedback = b.root->AddComponent<PowerUpButtonFeedback>();
    // The layer is shared by all the buttons, so the names carry the kind's name:
    // "MagnetButtonWonIcon", "MagnetButtonArrival".
    Image* icon = UiIcon(w, flights, std::string(kind.name) + "WonIcon", kind.icon, {0, 0}, 90);
    icon->raycastTarget = false;
    icon->gameObject()->AddComponent<Move2DObjectToUI>();
    // Kept inactive, as it serves as the feedback's template and not as a visible icon.
    icon->gameObject()->SetActive(false);
    Image* fake = UiPanel(w, flights, std::string(kind.name) + "Arrival", {0, 0}, {kButton, kButton}, kind.skin);
    fake->raycastTarget = false;
    UiIcon(w, fake->transform(), "Icon", kind.icon, {0, 6}, 104)->raycastTarget = false;
    fake->gameObject()->SetActive(false);
    feedback->visualTemplate = icon->gameObject();
    // Powerup::PowerUpWonVisual() converts a source element's position into this same layer, so
    // start points and icons share one coordinate space.
    feedback->_2DObjectParent = flights;
    feedback->visualTarget = b.root->GetComponent<RectTransform>();
    feedback->fakeButtonVisual = fake->gameObject();

    auto* powerup = b.root->AddComponent<Powerup>();
    // Both save keys and the video's placement name are made from this id, so it has to be set
    // before the charges mean anything. `stylerInPopup` stays null here, and Powerup::Refresh()
    // skips it until it is wired.
    powerup->placementID = kind.id;
    powerup->styler = styler;
    powerup->feedback = feedback;
    // The listener holds a handle and not the raw pointer, so a click that comes after the
    // component is gone does nothing.
    Handle<Powerup> h = powerup->handle<Powerup>();
    b.animator->_onClickEvents.AddListener([h] {
        if (Powerup* p = h.Get()) p->PowerupClicked();
    });
    out.powerup = powerup;
    return out;
}

}  // namespace

// Creates everything under `canvas` except the manager, which gets an object of its own. The
// references and signals are connected at the end, once every element exists.
PowerupsManager* BuildPowerups(World& w, Transform* canvas) {
    auto* manager = w.Create("PowerupsManager")->AddComponent<PowerupsManager>();

    // The layer won charges fly in: over the whole canvas, taking no presses.
    GameObject* flights = UiRect(w, canvas, "PowerupFlights", {0, 0}, {0, 0});
    flights->GetComponent<RectTransform>()->Stretch();

    GameObject* panel = UiRect(w, canvas, "PowerupPanel", {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    Powerup* buttons[3] = {};
    Text* timerValue = nullptr;
    for (int i = 0; i < 3; ++i) {
        ButtonBuild built = BuildButton(w, panel->transform(), kKinds[i], {kColumnX, kColumnY[i]}, flights->transform());
        buttons[i] = built.powerup;
        // Guarded because the speed button comes after the timer and returns null, which would
        // otherwise wipe the label just found.
        if (built.valueText) timerValue = built.valueText;
    }
    // Presses on the buttons never start play.
    SetLayerInTree(panel, layers::UpgradeButtonLayer());
    // Enabling the panel later runs Powerup::OnEnable(), which redraws the buttons from the save.
    panel->SetActive(false);
    // The layer had to be created before the panel, since the buttons need it, so it is moved
    // behind the panel in sibling order here to draw over the buttons.
    flights->transform()->SetAsLastSibling();

    // "SPEED UP!" under the timer, as the size-up banner.
    GameObject* speedBanner = UiElement(w, canvas, "SpeedUpText", {0.5f, 0.64f}, {800, 140}, {});
    // Fully transparent as well as inactive: showing the banner takes both activating it and
    // raising the alpha.
    speedBanner->AddComponent<CanvasGroup>()->alpha = 0;
    Text* speedLabel = UiText(w, speedBanner->transform(), "Label", "SPEED UP!", 88, {0.5f, 0.5f}, {800, 140});
    speedLabel->color = style::kCoin;
    speedLabel->gameObject()->AddComponent<LocalizedText_TMP>("SpeedUp");
    speedBanner->SetActive(false);

    // The combo offer.
    GameObject* combo = UiRect(w, canvas, "PowerupComboPanel", {0, 0}, {0, 0});
    combo->GetComponent<RectTransform>()->Stretch();
    Image* dim = UiPlainImage(w, combo->transform(), "Dim", style::kDim, {0, 0}, {0, 0});
    // Stretched over the whole panel, which makes the zero size given above irrelevant.
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();
    Image* card = UiPanel(w, combo->transform(), "Popup", {0, 0}, {860, 880}, ButtonSkin::Panel);
    Transform* c = card->transform();
    Text* title = UiLabel(w, c, "Title", "POWER-UP COMBO", 76, {0, 330}, {800, 110});
    title->color = style::kCoin;
    title->gameObject()->AddComponent<LocalizedText_TMP>("PowerupCombo_Title");
    for (int i = 0; i < 3; ++i) {
        // The centres fall at -240, 0 and 240; tiles 200 wide leave gaps of 40 and a row 680 wide
        // inside the 860 card.
        Image* tile = UiPanel(w, c, std::string("Tile") + std::to_string(i), {-240.0f + 240.0f * i, 130}, {200, 200},
                              kKinds[i].skin);
        // The tiles are pictures only and take no presses.
        tile->raycastTarget = false;
        UiIcon(w, tile->transform(), "Icon", kKinds[i].icon, {0, 8}, 140)->raycastTarget = false;
    }
    Text* line = UiLabel(w, c, "Line", "Stuck? Get all three power-ups for this level!", 44, {0, -60}, {760, 130});
    line->color = style::kNeutral;
    line->wrap = true;
    line->gameObject()->AddComponent<LocalizedText_TMP>("PowerupCombo_Text");
    ButtonParts claim = UiButton(w, c, "ClaimButton", ButtonSkin::Purple, {0, -260}, {600, 170});
    UiIcon(w, claim.root->transform(), "Video", "video", {-190, 8}, 100)->raycastTarget = false;
    UiLabel(w, claim.root->transform(), "Label", "GET ALL", 70, {50, 8}, {380, 110})
        ->gameObject()->AddComponent<LocalizedText_TMP>("PowerupCombo_Button");
    ButtonParts close = UiCloseButton(w, c, "CloseButton", {380, 390}, 100);
    // Shared by the listeners below; each checks the handle, so a manager that is gone is simply
    // not called.
    Handle<PowerupsManager> hm = manager->handle<PowerupsManager>();
    claim.animator->_onClickEvents.AddListener([hm] {
        if (PowerupsManager* m = hm.Get()) m->Powerup_Combo();
    });
    close.animator->_onClickEvents.AddListener([hm] {
        if (PowerupsManager* m = hm.Get()) m->ClosePowerupCombo();
    });
    // Done after the offer's children are built, so that the claim and close buttons get the layer
    // too.
    SetLayerInTree(combo, layers::UpgradeButtonLayer());
    // Hidden separately from the offer, so activating the panel does not bring up the close
    // button; the manager gets its own reference to it.
    close.root->SetActive(false);
    combo->SetActive(false);

    manager->powerupPanel = panel;
    manager->magnetPowerup = buttons[0];
    manager->timerPowerup = buttons[1];
    manager->speedPowerup = buttons[2];
    manager->timerPowerupText = timerValue;
    manager->speedPowerupText = speedBanner;
    manager->powerupComboPanel = combo;
    // The card alone, apart from the dim behind it, so that it can be handled without moving the
    // dim.
    manager->powerupComboPopup = c;
    manager->powerupComboCloseButton = close.root;
    // The flag tells the manager which strength to start. Powerup::MarkActivated() raises no
    // signal, so restoring a button's look does not come through here, while
    // ActivateWithoutCharge() does.
    buttons[0]->onActivatedByButtonClick.Subscribe([hm](bool super) {
        if (PowerupsManager* m = hm.Get()) m->Powerup_Magnet(super);
    });
    buttons[1]->onActivatedByButtonClick.Subscribe([hm](bool super) {
        if (PowerupsManager* m = hm.Get()) m->Powerup_Timer(super);
    });
    buttons[2]->onActivatedByButtonClick.Subscribe([hm](bool super) {
        if (PowerupsManager* m = hm.Get()) m->Powerup_Speed(super);
    });
    return manager;
}

}  // namespace sh::game
