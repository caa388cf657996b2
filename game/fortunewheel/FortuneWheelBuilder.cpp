/*
 * Assembles the fortune wheel popup and the start screen button that opens it. BuildFortuneWheel
 * puts the controller, styler and sounds on a root that stays active, and the visible parts on a
 * panel below it that starts hidden. Parts are made from back to front, then handed to the
 * controller and styler through their fields. Button presses reach the controller through a
 * handle. BuildFortuneWheelButton needs the finished wheel, since it takes a handle from it and
 * gives it the alert badge.
 */
#include "game/fortunewheel/FortuneWheelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameLayers.h"
#include "game/fortunewheel/PickerWheel.h"
#include "game/fortunewheel/PickerWheelSounds.h"
#include "game/fortunewheel/PickerWheelStyler.h"
#include "game/fortunewheel/WheelShape.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

constexpr float kRadius = 380;       // the slices
constexpr float kRimOuter = 446;     // the red rim round them
constexpr Vec2 kWheelAt{0, 130};     // the wheel's centre on the canvas

// The rect is a square of twice the outer radius. The defaults give a full disc; an inner radius
// makes it a ring, and start and sweep, in degrees, cut out a sector.
WheelShape* Shape(World& w, Transform* parent, const char* name, Color c, float outer, float inner = 0,
                  float start = 0, float sweep = 360, Vec2 pos = {0, 0}) {
    GameObject* go = UiRect(w, parent, name, pos, {outer * 2, outer * 2});
    auto* s = go->AddComponent<WheelShape>();
    s->color = c;
    s->outerRadius = outer;
    s->innerRadius = inner;
    s->startDeg = start;
    s->sweepDeg = sweep;
    return s;
}

// Returns the same text, so the call can wrap UiLabel where the label is made.
Text* Localized(Text* text, const char* key) {
    text->gameObject()->AddComponent<LocalizedText_TMP>(key);
    return text;
}

// The pointer at the top of the wheel: a red drop with a gold knob, pivoting on the knob.
Transform* Pointer(World& w, Transform* parent) {
    // The pivot has no size and the knob sits at its origin, so turning it swings the tip round
    // the knob. It stands 476 above the wheel's centre.
    Transform* pivot = UiRect(w, parent, "Indicator", {0, kRimOuter + 30}, {0, 0})->transform();
    // Slightly wider and longer than the body, 34 degrees and 120 against 32 and 118, and shifted
    // by 6 both ways so that it shows beside it.
    Shape(w, pivot, "Shadow", Color{0, 0, 0, 0.28f}, 120, 0, -17, 34, {6, -102});
    // Starting at -16 and sweeping 32 centres the sector on 0 degrees. Its point lies 96 below the
    // pivot, at 476 - 96 = 380 from the wheel's centre, which is exactly kRadius: the tip touches
    // the slices' outer edge. Changing the rim, the 30 or the 96 alone would break that.
    WheelShape* body = Shape(w, pivot, "Body", Color::Hex(0xFF4D4D), 118, 0, -16, 32, {0, -96});
    body->rimColor = Color::Hex(0xB3161F);
    WheelShape* edge = Shape(w, pivot, "Shine", Color{1, 1, 1, 0.35f}, 90, 0, -10, 8, {0, -96});
    (void)edge;
    WheelShape* knob = Shape(w, pivot, "Knob", Color::Hex(0xFFF1B8), 30);
    knob->rimColor = Color::Hex(0xE29A1E);
    Shape(w, pivot, "KnobDot", Color::Hex(0xB3161F), 10);
    return pivot;
}

}  // namespace

PickerWheel* BuildFortuneWheel(World& w, Transform* canvas) {
    GameObject* root = UiRect(w, canvas, "FortuneWheel", {0, 0}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    auto* wheel = root->AddComponent<PickerWheel>();
    auto* styler = root->AddComponent<PickerWheelStyler>();
    auto* sounds = root->AddComponent<PickerWheelSounds>();

    GameObject* panel = UiRect(w, root->transform(), "Panel", {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    Image* dim = UiPlainImage(w, panel->transform(), "Dim", Color(0.06f, 0.04f, 0.14f, 0.82f), {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();  // takes the presses behind the wheel
    Transform* p = panel->transform();

    // The title on its ribbon.
    Transform* title = UiRect(w, p, "Title", {0, 720}, {0, 0})->transform();
    // Spans -83 to 67 round the title's origin, while the ribbon spans -70 to 70. Only the 13
    // units below the ribbon show, as a darker lip.
    UiPlainImage(w, title, "RibbonLip", Color::Hex(0x6A2BC2), {0, -8}, {780, 150}, 44)->raycastTarget = false;
    UiPlainImage(w, title, "Ribbon", Color::Hex(0x9B59FF), {0, 0}, {780, 140}, 44)->raycastTarget = false;
    Localized(UiLabel(w, title, "Text", "FORTUNE WHEEL", 84, {0, 4}, {740, 120}), "Wheel");

    // The wheel: its shadow and rim stay, the disc with the slices turns.
    GameObject* wheelRoot = UiRect(w, p, "Wheel", kWheelAt, {kRimOuter * 2, kRimOuter * 2});
    wheelRoot->GetComponent<RectTransform>()->keepLeftToRight = true;  // the same wheel in every language
    Transform* wt = wheelRoot->transform();
    Shape(w, wt, "Glow", Color{1.0f, 0.85f, 0.35f, 0.16f}, kRimOuter + 60);
    Shape(w, wt, "Shadow", Color{0, 0, 0, 0.35f}, kRimOuter + 8, 0, 0, 360, {0, -18});
    WheelShape* rim = Shape(w, wt, "Rim", Color::Hex(0xE8413A), kRimOuter);
    rim->rimColor = Color::Hex(0x9E1B1B);
    // Runs from 378 to 394, so it reaches 2 units under the slices and no gap opens at their edge.
    WheelShape* gold = Shape(w, wt, "GoldRing", Color::Hex(0xFFE27A), kRadius + 14, kRadius - 2);
    gold->rimColor = Color::Hex(0xE0A526);
    // The only part of the wheel given to the controller as wheelCircle. Whatever should turn with
    // the slices belongs under it; the rim, hub and pointer are its siblings and stay still.
    GameObject* disc = UiRect(w, wt, "Disc", {0, 0}, {kRadius * 2, kRadius * 2});
    Transform* slices = UiRect(w, disc->transform(), "Slices", {0, 0}, {0, 0})->transform();
    // A parent of its own, made after the slices', keeps the lines above every slice whatever
    // order the pieces are added in.
    Transform* lines = UiRect(w, disc->transform(), "Lines", {0, 0}, {0, 0})->transform();
    // The hub over the middle.
    Shape(w, wt, "HubShadow", Color{0, 0, 0, 0.3f}, 82, 0, 0, 360, {0, -6});
    // Made after the disc so that it covers the point where the slices meet.
    WheelShape* hub = Shape(w, wt, "Hub", Color::Hex(0xFFF3C4), 78);
    hub->rimColor = Color::Hex(0xE39B1C);
    WheelShape* hubInner = Shape(w, wt, "HubInner", Color::Hex(0xFF6A3D), 52);
    hubInner->rimColor = Color::Hex(0xC2331F);
    UiIcon(w, wt, "HubStar", "star", {0, 2}, 78);
    Transform* pointer = Pointer(w, wt);

    // The buttons under the wheel; the countdown stands where the spin button was.
    ButtonParts spin = UiButton(w, p, "SpinButton", ButtonSkin::Green, {0, -470}, {560, 170});
    Localized(UiLabel(w, spin.root->transform(), "Label", "SPIN!", 86, {0, 10}, {500, 120}), "Spin");
    // Shares the spin button's centre and height, so the two are meant to take turns. The text
    // here is only a first value; the controller gets the label as timerLabel.
    Text* countdown = UiLabel(w, p, "Countdown", "NEXT SPIN IN\n00h:00m:00s", 54, {0, -470}, {760, 170});
    countdown->wrap = true;
    countdown->lineSpacing = 1.1f;
    ButtonParts rv = UiButton(w, p, "RVSpinButton", ButtonSkin::Purple, {0, -660}, {560, 150});
    UiIcon(w, rv.root->transform(), "Video", "video", {-190, 8}, 92);
    Localized(UiLabel(w, rv.root->transform(), "Label", "SPIN AGAIN", 58, {50, 8}, {380, 100}), "SpinAgain");
    ButtonParts close = UiCloseButton(w, p, "CloseButton", {430, 860}, 120);

    // Over everything while a prize is being granted.
    Image* blocker = UiPlainImage(w, p, "TouchBlocker", Color{0, 0, 0, 0}, {0, 0}, {0, 0});
    blocker->gameObject()->GetComponent<RectTransform>()->Stretch();
    blocker->gameObject()->SetActive(false);

    // The click functions hold a handle instead of a plain pointer: once the wheel is gone, Get
    // gives null and the press is ignored.
    Handle<PickerWheel> h = wheel->handle<PickerWheel>();
    spin.animator->_onClickEvents.AddListener([h] {
        if (PickerWheel* pw = h.Get()) pw->Spin();
    });
    rv.animator->_onClickEvents.AddListener([h] {
        if (PickerWheel* pw = h.Get()) pw->WatchRVToGetFreeSpin();
    });
    close.animator->_onClickEvents.AddListener([h] {
        if (PickerWheel* pw = h.Get()) pw->Close();
    });

    // The styler gets the two empty parents and the radius from here. The radius has to be the one
    // the gold ring and pointer were laid out with.
    styler->wheelPiecesParent = slices;
    styler->linesParent = lines;
    styler->radius = kRadius;
    wheel->styler = styler;
    wheel->sounds = sounds;
    // The panel is what gets shown and hidden, not the root that carries the controller.
    wheel->popupPanel = panel;
    wheel->popupCard = wt;
    wheel->touchBlocker = blocker->gameObject();
    wheel->closeButton = close.root;
    wheel->indicator = pointer;
    wheel->timerLabel = countdown;
    wheel->spinButton = spin.root;
    wheel->rv_spinButton = rv.root;
    // The same transform as popupCard: the whole wheel with its rim, not the turning disc.
    wheel->PickerWheelTransform = wt;
    wheel->wheelCircle = disc->transform();
    // Both buttons and the countdown start hidden, which leaves the choice of what to show to the
    // controller.
    spin.root->SetActive(false);
    rv.root->SetActive(false);
    countdown->gameObject()->SetActive(false);
    // Covers the tree as it stands now, so it comes after the last part is made. Objects added
    // later do not get the layer from this call.
    SetLayerInTree(root, layers::UpgradeButtonLayer());
    // Hiding the panel rather than the root keeps the controller's object active, ready for Open.
    panel->SetActive(false);
    return wheel;
}

// The wheel must not be null, so BuildFortuneWheel has to run first. Returns the button's root.
GameObject* BuildFortuneWheelButton(World& w, Transform* startPanel, PickerWheel* wheel) {
    // Under the two skin shops' buttons, at the top of the column's free places; the label
    // sits on the button so the chest button below keeps its room.
    ButtonParts b = UiButton(w, startPanel, "FortuneWheelButton", ButtonSkin::Yellow, {105, -900}, {150, 150}, {0, 1});
    UiIcon(w, b.root->transform(), "Icon", "wheel", {0, 16}, 108);
    // The box reaches down to -73, just inside the button's lower edge at -75.
    Text* label = UiLabel(w, b.root->transform(), "Label", "SPIN", 34, {0, -50}, {170, 46});
    label->raycastTarget = false;
    Localized(label, "Spin");
    // A radius of 23 on a side of 46 makes a disc. Centred at 58, it reaches 81 and sticks out 6
    // units past the button's corner sides at 75.
    Image* badge = UiPlainImage(w, b.root->transform(), "Alert", Color::Hex(0xFF3C4F), {58, 58}, {46, 46}, 23);
    badge->raycastTarget = false;
    // A child of the badge, so the mark appears and disappears with it.
    UiLabel(w, badge->transform(), "Mark", "!", 36, {0, 2}, {40, 44});
    badge->gameObject()->SetActive(false);
    Handle<PickerWheel> h = wheel->handle<PickerWheel>();
    b.animator->_onClickEvents.AddListener([h] {
        if (PickerWheel* pw = h.Get()) pw->Open();
    });
    // Gives the controller the hidden badge, so that it can switch it on and off.
    wheel->alertIcon = badge->gameObject();
    SetLayerInTree(b.root, layers::UpgradeButtonLayer());
    return b.root;
}

}  // namespace sh::game
