/*
 * Builds the how-to-play screen as a tree of interface objects and wires it to two components: a
 * TutorialVideo on the root and a TutorialClipView on the screen inside the card.
 * BuildTutorialVideo makes the root, the dim and the card, then hands the view to BuildStage and
 * BuildPlayerBar, which create the clip's pieces and store pointers to them in it. The code here
 * sets sizes, colours and starting states and runs no motion itself. A press on the confirm button
 * goes through its ButtonAnimator to TutorialVideo, and the finished tree is returned inactive.
 */
#include "game/tutorialvideo/TutorialVideoBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameLayers.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/tutorialvideo/TutorialClipView.h"
#include "game/tutorialvideo/TutorialVideo.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

// Backs the screen and also colours the loop cover, so a covered stage looks like the bare screen.
constexpr Color kScreen = Color::Hex(0x1B1730);
constexpr Color kWall = Color::Hex(0x7FCFB0);
constexpr Color kGround = Color::Hex(0xC8F2E1);
constexpr Color kRibbon = Color::Hex(0x4A8FF0);
constexpr Color kRibbonLip = Color::Hex(0x2F66C0);
constexpr Color kRim = Color(0.30f, 0.62f, 1.0f, 0.95f);
constexpr Color kOpening = Color(0.06f, 0.05f, 0.12f, 1);

// Plain decoration: with the raycast target off, a shape laid over something else does not take
// the press meant for it.
Image* Shape(World& w, Transform* parent, const std::string& name, Color c, Vec2 pos, Vec2 size, float radius) {
    Image* image = UiPlainImage(w, parent, name, c, pos, size, radius);
    image->raycastTarget = false;
    return image;
}

// The position is fixed here, so every caption sits in the same place on the card: 90 high around
// y -395, it spans -440 to -350, between the screen's lower edge at -325 and the button's upper
// edge at -460.
Text* Caption(World& w, Transform* parent, const char* name, const char* text, const char* key) {
    Text* t = UiFittedLabel(w, parent, name, text, 60, {0, -395}, {820, 90});
    t->color = style::kCoin;
    t->gameObject()->AddComponent<LocalizedText_TMP>(key);
    return t;
}

// The clip's stage: a little level seen from above, its weapons, the hole, the finger.
void BuildStage(World& w, Transform* screen, TutorialClipView& view, Renderer* renderer) {
    const Vec2 size = tutorialvideo::kStageSize;
    // Shares the stage's centre and is 24 larger both ways, which leaves a 12 wide border of wall
    // showing around the ground.
    Shape(w, screen, "Walls", kWall, {0, 50}, {size.x + 24, size.y + 24}, 44);
    Image* ground = Shape(w, screen, "Stage", kGround, {0, 50}, size, 34);
    // The pieces below are children of the ground, so their positions count from the stage's
    // centre, not from the screen's.
    Transform* g = ground->transform();

    Image* rim = Shape(w, g, "Hole", kRim, {0, 0}, {118, 118}, 59);
    rim->cornerRadius = 9999;
    // A child of the rim, so it travels with the hole. At 104 across inside 118 it leaves a ring 7
    // wide.
    Image* opening = Shape(w, rim->transform(), "Opening", kOpening, {0, 0}, {104, 104}, 9999);
    view.hole = rim->gameObject()->GetComponent<RectTransform>();
    view.opening = opening->gameObject()->GetComponent<RectTransform>();

    // The script decides how many weapons there are and where they start. Both lists in the view
    // are filled in script order, so index i means the same weapon in the script, in `weapons` and
    // in `weaponImages`; keep them in step when changing the loop.
    const auto& weapons = view.clip.script().weapons;
    for (size_t i = 0; i < weapons.size(); ++i) {
        Image* weapon = Shape(w, g, "Weapon" + std::to_string(i), Color::White(), weapons[i].position,
                              {weapons[i].size, weapons[i].size}, 0);
        // The kind is part of the file name: a kind "axe" would load "ui/weapons/axe_default.png",
        // so each kind in the script needs an image of that name.
        weapon->sprite = UiArt::LoadImage("ui/weapons/" + weapons[i].kind + "_default.png", renderer);
        weapon->preserveAspect = true;
        view.weapons.push_back(weapon->gameObject()->GetComponent<RectTransform>());
        view.weaponImages.push_back(weapon);
    }

    Image* press = Shape(w, g, "Press", Color(1, 1, 1, 0.55f), {0, 0}, {96, 96}, 9999);
    view.press = press->gameObject()->GetComponent<RectTransform>();
    view.pressImage = press;
    Image* hand = UiIcon(w, g, "Finger", "hand", {0, 0}, 150);
    hand->raycastTarget = false;
    view.finger = hand->gameObject()->GetComponent<RectTransform>();
    view.fingerImage = hand;

    Text* score = UiLabel(w, g, "Score", "+1", 64, {0, 0}, {200, 90});
    score->color = style::kPositive;
    // Starts hidden, like the size-up label and the loop cover below; the view gets the pointers
    // to bring them up.
    score->gameObject()->SetActive(false);
    view.score = score;
    Text* sizeUp = UiLabel(w, g, "SizeUp", "SIZE UP!", 74, {0, -200}, {600, 110});
    sizeUp->color = style::kCoin;
    sizeUp->gameObject()->AddComponent<LocalizedText_TMP>("SizeUp");
    sizeUp->gameObject()->SetActive(false);
    view.sizeUp = sizeUp;

    // The level's power bar along the top of the stage.
    Image* track = Shape(w, g, "PowerBar", Color(0.10f, 0.08f, 0.16f, 0.75f), {0, size.y * 0.5f - 46}, {420, 36}, 18);
    // Measures 408 by 26 inside a 420 by 36 track, so the track shows as an edge 6 wide at the
    // ends and 5 above and below.
    Image* fill = Shape(w, track->transform(), "Fill", style::kCoin, {0, 0}, {408, 26}, 13);
    // A filled image shows the part given by `fillAmount`, so progress is one number from 0 to 1
    // and the rounded shape need not be resized. It starts empty.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    view.powerFill = fill;

    // Made last among the stage's children, with the stage's own size and corner radius, so that
    // it spans all of the pieces above.
    Image* cover = Shape(w, g, "LoopCover", kScreen, {0, 0}, size, 34);
    cover->gameObject()->SetActive(false);
    view.loopCover = cover;
}

// Under the clip, the player's bar and clock, so it reads as a video.
void BuildPlayerBar(World& w, Transform* screen, TutorialClipView& view) {
    UiIcon(w, screen, "PlayIcon", "play", {-350, -328}, 56)->raycastTarget = false;
    // 520 wide around x -40, the bar runs from -300 to 220, starting 22 to the right of the play
    // icon's edge at -322.
    Image* track = Shape(w, screen, "PlayerBar", Color(1, 1, 1, 0.25f), {-40, -328}, {520, 14}, 7);
    Image* fill = Shape(w, track->transform(), "Fill", Color::Hex(0xF2504B), {0, 0}, {520, 14}, 7);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    view.playerFill = fill;
    Text* clock = UiLabel(w, screen, "Clock", "0:00 / 0:08", 30, {300, -328}, {200, 50});
    clock->outlineWidth = 0;
    view.playerClock = clock;
}

}  // namespace

TutorialVideo* BuildTutorialVideo(World& w, Transform* canvas, Renderer* renderer) {
    // The zero size is a placeholder: stretching the rectangle on the next line makes it follow
    // the canvas.
    GameObject* panel = UiRect(w, canvas, "TutorialVideo", {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    auto* video = panel->AddComponent<TutorialVideo>();
    // The group sits on the root, so one alpha fades the dim and the card together.
    video->group = panel->AddComponent<CanvasGroup>();
    // Takes every press behind the card: play starts only after the confirm.
    Image* dim = UiPlainImage(w, panel->transform(), "Dim", Color(0.06f, 0.05f, 0.14f, 0.86f), {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();

    Image* card = UiPanel(w, panel->transform(), "Popup", {0, 30}, {940, 1330}, ButtonSkin::Panel);
    Transform* c = card->transform();
    // The lip reaches down to y 530 and the ribbon to 545, so a darker strip 15 high shows under
    // the ribbon.
    Shape(w, c, "RibbonLip", kRibbonLip, {0, 600}, {720, 140}, 40);
    Shape(w, c, "Ribbon", kRibbon, {0, 610}, {720, 130}, 40);
    Text* title = UiFittedLabel(w, c, "Title", "HOW TO PLAY", 84, {0, 614}, {680, 120});
    title->gameObject()->AddComponent<LocalizedText_TMP>("Tutorial_HowToPlay");

    Image* screen = Shape(w, c, "Screen", kScreen, {0, 95}, {840, 840}, 44);
    // A clip plays the same in every language: the screen is not mirrored for right-to-left ones.
    screen->gameObject()->GetComponent<RectTransform>()->keepLeftToRight = true;
    // The view must exist before the two builders run, because they read its script and write
    // their pointers into it.
    auto* clip = screen->gameObject()->AddComponent<TutorialClipView>();
    BuildStage(w, screen->transform(), *clip, renderer);
    BuildPlayerBar(w, screen->transform(), *clip);

    // The order is move, swallow, grow. The view finds the captions by their place in this list,
    // so keep the order when adding one.
    clip->captions = {Caption(w, c, "CaptionMove", "DRAG TO MOVE THE HOLE", "Tutorial_Move")->gameObject(),
                      Caption(w, c, "CaptionSwallow", "SWALLOW WEAPONS TO GROW!", "Tutorial_Swallow")->gameObject(),
                      Caption(w, c, "CaptionGrow", "BIGGER HOLE, BIGGER WEAPONS!", "Tutorial_Grow")->gameObject()};

    ButtonParts okay = UiButton(w, c, "OkayButton", ButtonSkin::Green, {0, -545}, {580, 170});
    UiFittedLabel(w, okay.root->transform(), "Label", "GOT IT!", 76, {0, 8}, {520, 120})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Tutorial_VideoConfirm");
    // The listener keeps a handle, not the raw pointer, so a press whose bounce ends after the
    // component is gone does nothing.
    Handle<TutorialVideo> h = video->handle<TutorialVideo>();
    // Listening on the animator instead of the button makes the confirm run after the 0.1 s press
    // bounce.
    okay.animator->_onClickEvents.AddListener([h] {
        if (TutorialVideo* v = h.Get()) v->FirstTutorialOkayClicked();
    });

    video->popup = c;
    video->_firstTutorialCanvas = panel;
    video->_firstTutorialSetup = screen->gameObject();
    video->okayButton = okay.root;
    // Set once the tree is complete, so that the objects made above are all there to receive the
    // layer.
    SetLayerInTree(panel, layers::UpgradeButtonLayer());
    panel->SetActive(false);
    return video;
}

}  // namespace sh::game
