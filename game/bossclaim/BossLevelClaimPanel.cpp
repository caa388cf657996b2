/*
 * Builds the claim panel in code and returns its BossLevelClaim component, hidden and fully wired.
 * Pieces are created from back to front, so the order of the calls decides what covers what.
 * BossFigure adds the portrait slot and the drawn boss, and stores both in the component, which
 * later shows one or the other. The buttons reach the component through a handle, and their roots
 * are stored in it so that it can show and hide them.
 */
#include "game/bossclaim/BossLevelClaimPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/bossclaim/BossLevelClaim.h"
#include "game/config/GameLayers.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

constexpr Color kRibbon = Color::Hex(0xE8453C);
constexpr Color kRibbonLip = Color::Hex(0xB02A24);
constexpr Color kBossSkin = Color::Hex(0xD8413A);
constexpr Color kBossShade = Color::Hex(0xA82E2A);

// Adds a decorative shape that ignores presses. A radius of half the size makes a circle, as with
// 440 and 220.
Image* Shape(World& w, Transform* parent, const char* name, Color c, Vec2 pos, Vec2 size, float radius,
             float degrees = 0) {
    Image* image = UiPlainImage(w, parent, name, c, pos, size, radius);
    image->raycastTarget = false;
    if (degrees != 0) image->transform()->SetLocalEulerAngles({0, 0, degrees});
    return image;
}

// A sunburst disc behind the level's boss; until its picture is known (or without one), a
// giant red stickman with horns and a club stands there.
void BossFigure(World& w, Transform* parent, BossLevelClaim& claim) {
    // Glow, rays and ground shadow have their own root, so they stay in view whether the portrait
    // or the drawn figure is shown.
    GameObject* backdrop = UiRect(w, parent, "Backdrop", {0, 70}, {460, 460});
    Transform* bd = backdrop->transform();
    Shape(w, bd, "Glow", Color::Hex(0xB7A8FF), {0, 0}, {440, 440}, 220);
    Shape(w, bd, "Disc", Color::Hex(0x6C55E0), {0, 0}, {380, 380}, 190);
    // Each ray is a bar through the centre and points both ways, so eight bars 22.5 degrees apart
    // give sixteen evenly spaced points.
    for (int i = 0; i < 8; ++i)
        Shape(w, bd, "Ray", Color{1, 1, 1, 0.16f}, {0, 0}, {40, 360}, 20, 22.5f * static_cast<float>(i));
    Shape(w, bd, "Shadow", Color{0, 0, 0, 0.22f}, {0, -176}, {250, 44}, 22);
    Image* picture = Shape(w, parent, "Portrait", Color::White(), {0, 80}, {430, 430}, 0);
    picture->preserveAspect = true;
    // Starts hidden, because there is no picture until ShowBossLevelClaimPanel fetches one.
    picture->gameObject()->SetActive(false);
    claim.portrait = picture;
    // One root for the whole figure lets a single SetActive swap it for the portrait.
    GameObject* figure = UiRect(w, parent, "Figure", {0, 70}, {460, 460});
    claim.drawnPortrait = figure;
    Transform* f = figure->transform();
    // Legs, wide apart.
    Shape(w, f, "LegL", kBossShade, {-52, -112}, {58, 150}, 29, -12);
    Shape(w, f, "LegR", kBossShade, {52, -112}, {58, 150}, 29, 12);
    // The club behind the right arm.
    Shape(w, f, "Club", Color::Hex(0x8A5A34), {150, 40}, {56, 210}, 28, -28);
    // The head sits along the club's tilt: it is 46 right of and 86 above the club's centre, which
    // is about 28 degrees from upright. Change the angle and the offset together.
    Shape(w, f, "ClubHead", Color::Hex(0x6E4424), {196, 126}, {96, 110}, 44, -28);
    // Arms up, fists clenched.
    Shape(w, f, "ArmL", kBossShade, {-118, 20}, {56, 160}, 28, 40);
    Shape(w, f, "ArmR", kBossShade, {118, 20}, {56, 160}, 28, -40);
    // The fists follow the arms in the same way: 48 out and 58 up from an arm's centre is about 40
    // degrees.
    Shape(w, f, "FistL", kBossSkin, {-166, 78}, {74, 74}, 37);
    Shape(w, f, "FistR", kBossSkin, {166, 78}, {74, 74}, 37);
    // Drawn after the limbs so that it covers their inner ends.
    Shape(w, f, "Body", kBossSkin, {0, -10}, {180, 200}, 70);
    Shape(w, f, "Belt", Color::Hex(0x3A2A2A), {0, -78}, {182, 30}, 10);
    Shape(w, f, "Buckle", style::kCoin, {0, -78}, {44, 34}, 8);
    // Head with horns, angry brows and eyes.
    Shape(w, f, "HornL", Color::Hex(0xF4EAD8), {-58, 176}, {34, 84}, 17, 28);
    Shape(w, f, "HornR", Color::Hex(0xF4EAD8), {58, 176}, {34, 84}, 17, -28);
    // Comes after the horns, so their lower ends disappear behind the head.
    Shape(w, f, "Head", kBossSkin, {0, 122}, {150, 140}, 70);
    Shape(w, f, "EyeL", Color::White(), {-32, 130}, {40, 34}, 17);
    Shape(w, f, "EyeR", Color::White(), {32, 130}, {40, 34}, 17);
    // The pupils sit 4 units inward and 4 down from the eyes' centres, which makes the boss glare
    // at the viewer.
    Shape(w, f, "PupilL", style::kInk, {-28, 126}, {18, 18}, 9);
    Shape(w, f, "PupilR", style::kInk, {28, 126}, {18, 18}, 9);
    // The opposite angles lower the inner ends of the brows, giving the frown.
    Shape(w, f, "BrowL", style::kInk, {-32, 156}, {52, 14}, 7, -18);
    Shape(w, f, "BrowR", style::kInk, {32, 156}, {52, 14}, 7, 18);
    Shape(w, f, "Mouth", style::kInk, {0, 88}, {64, 16}, 8);
}

}  // namespace

// Expects a canvas to build under. The component is added early because BossFigure and the label
// code write into its fields.
BossLevelClaim* BuildBossLevelClaimPanel(World& w, Transform* canvas) {
    GameObject* panel = UiRect(w, canvas, "BossLevelClaimPanel", {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    auto* claim = panel->AddComponent<BossLevelClaim>();
    Image* dim = UiPlainImage(w, panel->transform(), "Dim", Color(0.06f, 0.04f, 0.12f, 0.72f), {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();  // takes the presses behind the card

    Image* card = UiPanel(w, panel->transform(), "Popup", {0, 40}, {900, 1160}, ButtonSkin::Panel);
    Transform* c = card->transform();
    // The ribbon across the top edge, with a darker lip.
    Shape(w, c, "RibbonLip", kRibbonLip, {0, 506}, {760, 150}, 40);
    // The ribbon's lower edge is at 516 - 70 = 446 and the lip's at 506 - 75 = 431, so 15 units of
    // the darker colour show below it.
    Shape(w, c, "Ribbon", kRibbon, {0, 516}, {760, 140}, 40);
    Text* title = UiLabel(w, c, "Title", "BOSS LEVEL!", 96, {0, 520}, {720, 130});
    title->gameObject()->AddComponent<LocalizedText_TMP>("BossClaim_Title");
    // The text is a placeholder; ShowBossLevelClaimPanel puts in the real level number, so this
    // label has no localisation component, unlike the others.
    claim->levelText = UiLabel(w, c, "Level", "LEVEL 2", 54, {0, 390}, {600, 80});
    claim->levelText->color = style::kCoin;
    BossFigure(w, c, *claim);
    Text* text = UiLabel(w, c, "Text", "Watch a video to fight the boss at the end of this level!", 44, {0, -215},
                         {760, 130});
    text->color = style::kInk;
    text->outlineWidth = 0;
    text->wrap = true;
    text->gameObject()->AddComponent<LocalizedText_TMP>("BossClaim_Text");

    ButtonParts fight = UiButton(w, c, "ClaimButton", ButtonSkin::Purple, {0, -355}, {600, 160});
    UiIcon(w, fight.root->transform(), "Video", "video", {-190, 8}, 96);
    UiLabel(w, fight.root->transform(), "Label", "FIGHT!", 72, {50, 8}, {380, 110})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Fight");
    ButtonParts later = UiButton(w, c, "NoThanksButton", ButtonSkin::Grey, {0, -480}, {420, 100});
    UiLabel(w, later.root->transform(), "Label", "NO THANKS", 40, {0, 4}, {380, 80})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("NoThanks");
    // The listeners hold a handle rather than a raw pointer, so a press after the component is
    // gone does nothing.
    Handle<BossLevelClaim> h = claim->handle<BossLevelClaim>();
    fight.animator->_onClickEvents.AddListener([h] {
        if (BossLevelClaim* b = h.Get()) b->BossLevelClaimClicked();
    });
    later.animator->_onClickEvents.AddListener([h] {
        if (BossLevelClaim* b = h.Get()) b->BossLevelNoThanksClicked();
    });
    // Stays hidden until the component's delayed EnableNoThanksButton call.
    later.root->SetActive(false);

    // Without this pointer ShowBossLevelClaimPanel returns at once, and without `popup` the card
    // opens and closes with no animation.
    claim->bossLevelClaimPanel = panel;
    claim->popup = c;
    claim->claimButton = fight.root;
    claim->bossLevelnoThanksButton = later.root;
    // Has to follow the last child, because pieces added later would not get this layer and its
    // handling of taps.
    SetLayerInTree(panel, layers::UpgradeButtonLayer());
    panel->SetActive(false);
    return claim;
}

}  // namespace sh::game
