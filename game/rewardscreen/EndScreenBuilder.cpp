/*
 * Builds the whole end screen in code, as one UI tree under a given canvas, and returns its
 * EndScreen component with the node pointers filled in. Small helpers draw the repeated parts (arc
 * bands, dial marks, labels, video buttons, rays), and BuildEndScreen places them and stores what
 * the behaviours need later. Two behaviours share the tree: EndScreen drives the body, the retry
 * button and the skin panel, while RewardMultiplier owns the dial and its two buttons. Clicks
 * reach them through handles. Later siblings draw over earlier ones, so the order of creation is
 * also the layering. The tree is handed back switched off.
 */
#include "game/rewardscreen/EndScreenBuilder.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameLayers.h"
#include "game/rewardscreen/ArrowAnimator.h"
#include "game/rewardscreen/EndScreen.h"
#include "game/rewardscreen/RewardMultiplier.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/skins/CardEffects.h"
#include "game/stars/StarData.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

// Converts degrees to radians for the standard sine and cosine; rotations passed to
// SetLocalEulerAngles stay in degrees.
constexpr float kDeg = 3.14159265f / 180.0f;
constexpr Color kNight{0.13f, 0.09f, 0.30f, 1};
constexpr Color kNightDeep{0.07f, 0.05f, 0.17f, 1};
constexpr Color kPill{0.05f, 0.04f, 0.12f, 0.55f};

// The dial: six marks 30 degrees apart, the hand pointing up at 0 and turning clockwise
// (towards negative angles) as the mark index rises.
constexpr float kMarkAngles[] = {75, 45, 15, -15, -45, -75};
// The radius is that of the band's middle line. With a width of 96 the coloured band runs from 252
// to 348 units from the dial's centre, and the hand's length is derived from the same two values.
constexpr float kDialRadius = 300;
constexpr float kDialWidth = 96;
const Vec2 kDialCentre{0, -70};

// One slice of the dial. Slice i lies between marks i and i + 1, so five slices need exactly six
// marks; adding a slice means changing the marks, the array sizes and the fixed indices together.
struct Zone {
    float value;
    Color color;
};
constexpr Zone kNormalZones[] = {{2, Color::Hex(0x46C96B)},
                                 {3, Color::Hex(0x3AA8F5)},
                                 {5, Color::Hex(0xFF7A2F)},
                                 {3, Color::Hex(0x3AA8F5)},
                                 {2, Color::Hex(0x46C96B)}};
// Same layout as the normal set, with higher values. Both sets share the mark angles, so switching
// dials changes colours and values but not the geometry.
constexpr Zone kSuperZones[] = {{4, Color::Hex(0xB25CFF)},
                                {6, Color::Hex(0xFF4FA3)},
                                {10, Color::Hex(0xFFC531)},
                                {6, Color::Hex(0xFF4FA3)},
                                {4, Color::Hex(0xB25CFF)}};

// The value arrays of a dial: entry k is the zone crossed on the way to mark k; the first
// mark is reached through the first zone either way.
void ZoneValues(const Zone (&zones)[5], std::vector<float>& clockwise, std::vector<float>& counterClockwise) {
    // Both arrays end up with six entries, one per mark. The normal zones 2, 3, 5, 3, 2 give 2, 2,
    // 3, 5, 3, 2 clockwise and 2, 3, 5, 3, 2, 2 counter-clockwise. Mark 3, for instance, is
    // reached through the 5 zone clockwise but through the following 3 zone on the way back, which
    // is why one array cannot serve both directions.
    clockwise = {zones[0].value};
    for (const Zone& z : zones) clockwise.push_back(z.value);
    counterClockwise.clear();
    for (const Zone& z : zones) counterClockwise.push_back(z.value);
    counterClockwise.push_back(zones[4].value);
}

// Angle 0 points straight up and positive angles lean left, hence the negated sine. This matches a
// positive z rotation, so the same angle can both place a piece and turn it. At 75 degrees and
// radius 300 the point is about 290 left of the dial's centre and 78 above it.
Vec2 OnArc(float angleDeg, float radius) {
    return kDialCentre + Vec2{-std::sin(angleDeg * kDeg) * radius, std::cos(angleDeg * kDeg) * radius};
}

// One piece of the arc: a short bar at `radius`, turned with the arc.
void ArcPiece(World& w, Transform* parent, float angleDeg, float radius, Vec2 size, Color color) {
    Image* piece = UiPlainImage(w, parent, "Arc", color, OnArc(angleDeg, radius), size);
    piece->raycastTarget = false;
    piece->transform()->SetLocalEulerAngles({0, 0, angleDeg});
}

// Approximates a curved band with short straight bars of at most about 4 degrees each, and never
// fewer than two. The angles may run downwards, as they do for the marks: the step then turns
// negative, and only the piece count and the chord take its absolute value.
void ArcBand(World& w, Transform* parent, float from, float to, float radius, float width, Color color) {
    const int pieces = std::max(2, static_cast<int>(std::ceil(std::fabs(to - from) / 4.0f)));
    const float step = (to - from) / static_cast<float>(pieces);
    // The chord is the straight distance one step covers at this radius, plus 3 units so
    // neighbouring bars overlap instead of leaving seams. A 30 degree zone gives 8 pieces of 3.75
    // degrees, and at radius 300 each bar is about 19.6 + 3 = 22.6 units long.
    const float chord = 2 * radius * std::sin(std::fabs(step) * 0.5f * kDeg) + 3;
    // The half step centres each bar within its own slice, so the band begins and ends at the
    // given angles rather than half a piece outside them.
    for (int i = 0; i < pieces; ++i) ArcPiece(w, parent, from + step * (i + 0.5f), radius, {chord, width}, color);
}

// The %g format drops trailing zeros, so 2 reads "x2" while 2.5 would read "x2.5".
std::string ZoneLabel(float value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "x%g", static_cast<double>(value));
    return buf;
}

// A dial's coloured zones with their labels, and its marks (what the hand turns to).
GameObject* BuildZones(World& w, Transform* parent, const char* name, const Zone (&zones)[5]) {
    GameObject* root = UiRect(w, parent, name, {0, 0}, {1080, 700});
    // A dark backing drawn first, so it shows only as a rim: 3 degrees past either end and 11
    // units beyond the coloured band on the inside and the outside.
    ArcBand(w, root->transform(), kMarkAngles[0] + 3, kMarkAngles[5] - 3, kDialRadius, kDialWidth + 22, kNightDeep);
    for (int i = 0; i < 5; ++i) {
        ArcBand(w, root->transform(), kMarkAngles[i], kMarkAngles[i + 1], kDialRadius, kDialWidth, zones[i].color);
        // A lighter inner lip gives the band some depth.
        ArcBand(w, root->transform(), kMarkAngles[i], kMarkAngles[i + 1], kDialRadius + kDialWidth * 0.36f,
                kDialWidth * 0.16f, Lerp(zones[i].color, Color::White(), 0.35f));
        const float mid = (kMarkAngles[i] + kMarkAngles[i + 1]) * 0.5f;
        Text* label = UiLabel(w, root->transform(), "Label", ZoneLabel(zones[i].value), 50, OnArc(mid, kDialRadius),
                              {150, 70});
        label->color = Color::White();
    }
    return root;
}

// Each mark sits at the dial's centre and carries its angle as rotation; the visible tick is a
// child 300 units up, so turning the mark swings the tick out to the band. The returned list keeps
// the order of kMarkAngles, which the value arrays are indexed by.
std::vector<GameObject*> BuildMarks(World& w, Transform* parent, const char* name) {
    GameObject* root = UiRect(w, parent, name, {0, 0}, {1080, 700});
    std::vector<GameObject*> marks;
    for (float angle : kMarkAngles) {
        GameObject* mark = UiRect(w, root->transform(), "Mark", kDialCentre, {10, 10});
        mark->transform()->SetLocalEulerAngles({0, 0, angle});
        Image* tick = UiPlainImage(w, mark->transform(), "Tick", kNightDeep, {0, kDialRadius}, {8, kDialWidth + 20});
        tick->raycastTarget = false;
        marks.push_back(mark);
    }
    return marks;
}

// With a key, a LocalizedText_TMP component is attached for that key and the given text is the
// initial content. Without one the text stays as set here, which suits values that are written at
// run time.
Text* Label(World& w, Transform* parent, const char* name, const std::string& text, float size, Vec2 pos, Vec2 box,
            Color color = Color::White(), const char* key = nullptr) {
    Text* t = UiLabel(w, parent, name, text, size, pos, box);
    t->color = color;
    if (key) t->gameObject()->AddComponent<LocalizedText_TMP>(key);
    return t;
}

template <typename F>
void OnClick(ButtonParts& b, F fn) {
    b.animator->_onClickEvents.AddListener(std::function<void()>(std::move(fn)));
}

// A purple rewarded-video button: the play icon on the left, a label beside it.
ButtonParts VideoButton(World& w, Transform* parent, const char* name, Vec2 pos, Vec2 size, Text** label,
                        const std::string& text, float fontSize) {
    // The offsets follow from the width. For 620 by 150 the icon is centred at -230 and ends at
    // -187, while the label box is 450 wide around 45 and starts at -180, so the two do not
    // overlap.
    ButtonParts b = UiButton(w, parent, name, ButtonSkin::Purple, pos, size);
    UiIcon(w, b.root->transform(), "Video", "video", {-size.x / 2 + 80, 6}, 86);
    *label = Label(w, b.root->transform(), "Label", text, fontSize, {45, 6}, {size.x - 170, size.y - 20});
    return b;
}

// The slow turning rays behind the stars.
class Spin : public Behaviour {
public:
    // At 14 degrees per second a full turn takes about 26 seconds. The step is scaled by
    // deltaTime, so the speed does not depend on the frame rate, and the fmod keeps the stored
    // angle from growing and losing float precision.
    float degreesPerSecond = 14;
    void Update() override {
        Vec3 e = transform()->localEulerAngles();
        e.z = std::fmod(e.z + degreesPerSecond * time().deltaTime, 360.0f);
        transform()->SetLocalEulerAngles(e);
    }
};

// Only the inner "Rays" node carries the Spin; the returned root does not turn, so it can be moved
// or scaled without touching the rotation. Twelve arms 30 degrees apart fill the circle, and each
// beam covers 90 to 510 units from the centre.
GameObject* Shine(World& w, Transform* parent, Vec2 pos) {
    GameObject* root = UiRect(w, parent, "Shine", pos, {10, 10});
    Image* glow = UiPlainImage(w, root->transform(), "Glow", Color(0.45f, 0.36f, 0.95f, 0.30f), {0, 0}, {620, 620}, 310);
    glow->raycastTarget = false;
    Image* core = UiPlainImage(w, root->transform(), "Core", Color(0.75f, 0.62f, 1.0f, 0.22f), {0, 0}, {380, 380}, 190);
    core->raycastTarget = false;
    GameObject* rays = UiRect(w, root->transform(), "Rays", {0, 0}, {10, 10});
    for (int i = 0; i < 12; ++i) {
        GameObject* arm = UiRect(w, rays->transform(), "Ray", {0, 0}, {10, 10});
        arm->transform()->SetLocalEulerAngles({0, 0, 30.0f * i});
        Image* ray = UiPlainImage(w, arm->transform(), "Beam", Color(1, 0.93f, 0.70f, 0.045f), {0, 300}, {70, 420}, 35);
        ray->raycastTarget = false;
    }
    rays->AddComponent<Spin>();
    return root;
}

}  // namespace

// Everything the screen needs from the tree is stored in its public fields here, so a node that is
// moved or replaced must keep its assignment. The fields grantCoins, flyBonusGem, skin and
// frontOnOpen are not set by this function.
EndScreen* BuildEndScreen(World& w, Transform* canvas) {
    GameObject* rootGo = UiRect(w, canvas, "EndScreen", {0, 0}, {0, 0});
    rootGo->GetComponent<RectTransform>()->Stretch();
    auto* screen = rootGo->AddComponent<EndScreen>();
    screen->rootCanvasGroup = rootGo->AddComponent<CanvasGroup>();
    Transform* root = rootGo->transform();

    // An opaque night-violet backdrop: the level is over and out of sight.
    Image* back = UiPlainImage(w, root, "Background", kNight, {0, 0}, {0, 0});
    back->gameObject()->GetComponent<RectTransform>()->Stretch();
    // A soft fall to a deeper violet towards the bottom.
    for (int i = 0; i < 8; ++i) {
        // The heights shrink from 1250 to 270 in steps of 140, and each band sits half its height
        // up, so all share a lower edge. Each adds 14 percent of the deeper violet: the topmost
        // strip has one layer, while eight layers at the bottom reach about 70 percent.
        const float height = 1250 - 140.0f * i;
        Image* band = UiPlainImage(w, root, "Shade", Color(kNightDeep.r, kNightDeep.g, kNightDeep.b, 0.14f),
                                   {0, height * 0.5f}, {1400, height}, 0, {0.5f, 0});
        band->raycastTarget = false;
    }
    screen->shine = Shine(w, root, {0, 440})->transform();

    // The title ribbon.
    GameObject* bannerGo = UiRect(w, root, "Banner", {0, 700}, {880, 230});
    screen->banner = bannerGo->GetComponent<RectTransform>();
    screen->bannerCanvasGroup = bannerGo->AddComponent<CanvasGroup>();
    // The lip is created before the ribbon and sits 12 units lower, so only its bottom edge shows
    // beneath the face. The two are stored separately so that they can be coloured separately.
    screen->bannerLip = UiPlainImage(w, bannerGo->transform(), "Lip", Color::Hex(0xB9751A), {0, -12}, {880, 220}, 60);
    screen->bannerLip->raycastTarget = false;
    screen->bannerBg = UiPlainImage(w, bannerGo->transform(), "Ribbon", Color::Hex(0xFFC531), {0, 0}, {880, 220}, 60);
    screen->bannerBg->raycastTarget = false;
    screen->bannerText = Label(w, bannerGo->transform(), "Title", "", 84, {0, 4}, {840, 210});
    screen->bannerText->lineSpacing = 0.95f;
    // The title starts empty and its length varies with the banner and the language, so the size
    // may shrink from 84 to 44 to stay inside the ribbon.
    screen->bannerText->autoSize = true;
    screen->bannerText->maxSize = 84;
    screen->bannerText->minSize = 44;

    // The body that pops.
    GameObject* panelGo = UiRect(w, root, "Panel", {0, 0}, {1080, 1920});
    screen->panel = panelGo->transform();
    GameObject* scaleGo = UiRect(w, panelGo->transform(), "ScaleContainer", {0, 0}, {1080, 1920});
    screen->scaleContainer = scaleGo->transform();
    Transform* body = scaleGo->transform();

    // The coins and the stars occupy the same spot at height 450. The stars start switched off,
    // and the variant decides which of the two is seen.
    GameObject* coins = UiRect(w, body, "CoinsHolder", {0, 450}, {300, 300});
    UiIcon(w, coins->transform(), "Coin", "coin", {-70, -20}, 170)->transform()->SetLocalEulerAngles({0, 0, 12});
    UiIcon(w, coins->transform(), "Coin", "coin", {70, -20}, 170)->transform()->SetLocalEulerAngles({0, 0, -12});
    UiIcon(w, coins->transform(), "Coin", "coin", {0, 20}, 210);
    screen->_coinsHolder = coins;

    GameObject* starsGo = UiRect(w, body, "StarsHolder", {0, 450}, {800, 320});
    const Vec2 starPos[] = {{-250, -35}, {0, 25}, {250, -35}};
    const float starSize[] = {200, 250, 200};
    for (int i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Star_%d", i + 1);
        StarData* star = BuildStarWidget(w, starsGo->transform(), name, starPos[i], starSize[i], 1);
        star->transform()->SetLocalEulerAngles({0, 0, i == 0 ? 10.0f : i == 2 ? -10.0f : 0.0f});
        // The stars are stored left, middle, right, so an index into _stars is also a position on
        // screen. The outer two are smaller, lower and tilted 10 degrees outwards.
        screen->_stars.push_back(star);
    }
    starsGo->SetActive(false);
    screen->_starsHolder = starsGo;

    GameObject* bonusGo = UiRect(w, body, "LevelBonus", {0, 245}, {700, 130});
    screen->levelBonusTransform = bonusGo->transform();
    screen->levelBonusCaption =
        Label(w, bonusGo->transform(), "Caption", "LEVEL BONUS", 36, {0, 42}, {600, 50}, Color(0.80f, 0.76f, 1, 1),
              "LevelBonus");
    screen->levelBonusText = Label(w, bonusGo->transform(), "Value", "", 64, {0, -16}, {680, 84}, style::kCoin);

    GameObject* multGo = UiRect(w, body, "Multiplier", {0, 125}, {380, 110});
    Image* multPill = UiPlainImage(w, multGo->transform(), "Pill", kPill, {0, 0}, {360, 110}, 55);
    multPill->raycastTarget = false;
    screen->multiplierParent = multGo->transform();
    screen->multiplierText = Label(w, multGo->transform(), "Value", "x1.0", 84, {0, 4}, {340, 104});

    // Shares the multiplier's place at height 125 and starts hidden, since a level pays out by one
    // or the other. Whoever shows this one has to hide multiplierParent, or the two pills overlap.
    GameObject* bossGo = UiRect(w, body, "BossDamage", {0, 125}, {600, 110});
    Image* bossPill = UiPlainImage(w, bossGo->transform(), "Pill", kPill, {0, 0}, {560, 110}, 55);
    bossPill->raycastTarget = false;
    Label(w, bossGo->transform(), "Caption", "DAMAGE", 44, {-110, 2}, {260, 80}, Color::Hex(0xFF8A7A), "Damage");
    screen->bossDamageParent = bossGo->transform();
    screen->bossDamageText = Label(w, bossGo->transform(), "Value", "0%", 80, {120, 4}, {260, 104});
    bossGo->SetActive(false);

    GameObject* earnGo = UiRect(w, body, "Earnings", {0, -10}, {680, 180});
    screen->moneyEarnedTransform = earnGo->transform();
    Image* earnBg = UiPlainImage(w, earnGo->transform(), "Bg", kPill, {0, 0}, {660, 130}, 60);
    earnBg->raycastTarget = false;
    screen->earningsBg = earnBg->gameObject()->GetComponent<RectTransform>();
    screen->moneyEarnedText = Label(w, earnGo->transform(), "Coins", "", 82, {0, 2}, {640, 110}, style::kCoin);
    screen->gemsEarnedText = Label(w, earnGo->transform(), "Gems", "", 60, {0, -48}, {640, 80}, Color::Hex(0xB7A8FF));
    // The gem line overlaps the coin line's box while hidden, so it needs room made for it before
    // it is shown; earningsBg is kept for resizing the pill.
    screen->gemsEarnedText->gameObject()->SetActive(false);

    // The next plays-unlocked skin filling up.
    Image* skinCard = UiPlainImage(w, body, "SkinProgress", Color(1, 1, 1, 0.10f), {0, -165}, {640, 140}, 40);
    skinCard->raycastTarget = false;
    Transform* sc = skinCard->transform();
    Image* skinGlow = UiPlainImage(w, sc, "Glow", Color(1, 0.85f, 0.35f, 0.45f), {-220, 0}, {170, 170}, 85);
    skinGlow->raycastTarget = false;
    skinGlow->gameObject()->SetActive(false);
    screen->skinUnlockGlow = skinGlow->gameObject();
    Image* ring = UiPlainImage(w, sc, "Ring", kNightDeep, {-220, 0}, {128, 128}, 64);
    ring->raycastTarget = false;
    screen->currentSkinImage = UiPlainImage(w, sc, "Picture", Color(1, 1, 1, 0.35f), {-220, 0}, {116, 116});
    screen->currentSkinImage->grayscale = true;
    screen->currentSkinImage->preserveAspect = true;
    screen->currentSkinImage->raycastTarget = false;
    // The filled picture has the same position and size as the faint grey one beneath, so a
    // growing fill seems to colour the skin in. Moving or resizing one without the other breaks
    // the match.
    screen->currentSkinFill = UiPlainImage(w, sc, "Fill", Color::White(), {-220, 0}, {116, 116});
    screen->currentSkinFill->type = Image::Type::Filled;
    screen->currentSkinFill->fillMethod = Image::FillMethod::Radial360;
    screen->currentSkinFill->fillOrigin = 2;
    screen->currentSkinFill->preserveAspect = true;
    screen->currentSkinFill->raycastTarget = false;
    screen->skinUnlockText = Label(w, sc, "Caption", "NEW SKIN", 44, {60, 26}, {380, 60}, Color::White());
    screen->currentSkinFillLabel = Label(w, sc, "Percent", "0%", 52, {60, -30}, {380, 64}, style::kCoin);
    screen->skinUnlockPanel = skinCard->gameObject();

    // The retry variant's button.
    ButtonParts retry = UiButton(w, root, "RetryButton", ButtonSkin::Green, {0, -520}, {560, 150});
    UiIcon(w, retry.root->transform(), "Icon", "restart", {-190, 6}, 84);
    Label(w, retry.root->transform(), "Label", "CONTINUE", 58, {45, 6}, {380, 120}, Color::White(), "Continue");
    retry.root->SetActive(false);
    screen->interactionButton = retry.root->transform();
    // The listener holds a handle and looks the screen up at click time. If the component is gone
    // by then, Get returns null and the click does nothing, where a captured raw pointer would
    // dangle.
    Handle<EndScreen> hs = screen->handle<EndScreen>();
    OnClick(retry, [hs] {
        if (EndScreen* e = hs.Get()) e->InteractionClicked();
    });

    // The reward multiplier.
    GameObject* multRoot = UiRect(w, root, "RewardMultiplier", {0, -560}, {1080, 700});
    // Switched off before the component is added, so the marks, values and buttons below are all
    // in place by the time the object is first shown.
    multRoot->SetActive(false);  // it starts its sweep when the screen shows it
    auto* rm = multRoot->AddComponent<RewardMultiplier>();
    Transform* mt = multRoot->transform();
    GameObject* zones = BuildZones(w, mt, "Zones", kNormalZones);
    GameObject* superZones = BuildZones(w, mt, "SuperZones", kSuperZones);
    superZones->SetActive(false);
    rm->wayPoints = BuildMarks(w, mt, "WayPoints");
    rm->superMultiplierWayPoints = BuildMarks(w, mt, "SuperWayPoints");
    ZoneValues(kNormalZones, rm->multiplierValues_clockwise, rm->multiplierValues_counterClockwise);
    ZoneValues(kSuperZones, rm->superMultiplierValues_clockwise, rm->superMultiplierValues_counterClockwise);
    // The two lists hold what belongs to one dial only. The hand and the buttons are shared, and
    // the super zones start hidden because both dials are drawn at the same place.
    rm->normalMultiplierUIElements = {zones};
    rm->superMultiplierUIElements = {superZones};

    // The hand: a needle from the hub to the band's inner edge, turned by its pivot; the zone
    // labels stay readable under it.
    GameObject* hand = UiRect(w, mt, "Hand", kDialCentre, {10, 10});
    // 300 - 48 - 4 gives 248, which stops the needle 4 units short of the band's inner edge at
    // 252. The bars are centred at half that length, so they start at the hand's pivot and turning
    // the hand sweeps them around the hub.
    const float needle = kDialRadius - kDialWidth * 0.5f - 4;
    Image* shade = UiPlainImage(w, hand->transform(), "Shadow", kNightDeep, {0, needle * 0.5f}, {34, needle + 14}, 17);
    shade->raycastTarget = false;
    Image* bar = UiPlainImage(w, hand->transform(), "Needle", Color::White(), {0, needle * 0.5f}, {20, needle}, 10);
    bar->raycastTarget = false;
    Image* tipRim = UiPlainImage(w, hand->transform(), "TipRim", kNightDeep, {0, needle - 4}, {50, 50}, 25);
    tipRim->raycastTarget = false;
    Image* tip = UiPlainImage(w, hand->transform(), "Tip", Color::White(), {0, needle - 4}, {36, 36}, 18);
    tip->raycastTarget = false;
    Image* hubRim = UiPlainImage(w, hand->transform(), "HubRim", kNightDeep, {0, 0}, {92, 92}, 46);
    hubRim->raycastTarget = false;
    Image* hub = UiPlainImage(w, hand->transform(), "Hub", style::kCoin, {0, 0}, {72, 72}, 36);
    hub->raycastTarget = false;
    // The hand starts on the first mark, at the dial's left end, in line with index 0 of the marks
    // and values.
    hand->transform()->SetLocalEulerAngles({0, 0, kMarkAngles[0]});
    rm->hand = hand->transform();

    Text* rewardLabel = nullptr;
    ButtonParts claim = VideoButton(w, mt, "ClaimButton", {0, -200}, {620, 150}, &rewardLabel, "", 66);
    rewardLabel->color = Color::White();
    rm->claimButton = claim.root->transform();
    rm->rewardValue = rewardLabel;
    // The super variant's tag on the claim button's corner.
    Image* superTag = UiPlainImage(w, claim.root->transform(), "SuperCaption", Color::Hex(0xFF4FA3), {-230, 78},
                                   {210, 64}, 32);
    superTag->raycastTarget = false;
    superTag->transform()->SetLocalEulerAngles({0, 0, 8});
    Label(w, superTag->transform(), "Label", "SUPER!", 40, {0, 2}, {200, 60})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP_Suffix>("Super", "!");
    superTag->gameObject()->SetActive(false);
    rm->superMultiplierUI = superTag->gameObject();
    Handle<RewardMultiplier> hm = rm->handle<RewardMultiplier>();
    OnClick(claim, [hm] {
        if (RewardMultiplier* m = hm.Get()) m->ClaimClicked();
    });

    // The arrow nudging towards the claim.
    GameObject* arrow = UiRect(w, mt, "Arrow", {-420, -200}, {110, 110});
    // Two bars tilted 40 degrees in opposite directions meet on the right and form a chevron. The
    // first pass lays both dark bars, the second both coin-coloured ones, 8 units smaller on each
    // side, which leaves an outline. Swapping the loops would let the second dark bar cover the
    // first coloured one at the tip.
    for (int pass = 0; pass < 2; ++pass) {
        for (int side : {1, -1}) {
            const Vec2 size = pass == 0 ? Vec2{104, 44} : Vec2{88, 28};
            Image* bar = UiPlainImage(w, arrow->transform(), "Bar", pass == 0 ? kNightDeep : style::kCoin,
                                      {0, 25.0f * side}, size, size.y * 0.5f);
            bar->raycastTarget = false;
            bar->transform()->SetLocalEulerAngles({0, 0, -40.0f * side});
        }
    }
    auto* arrowMotion = arrow->AddComponent<ArrowAnimator>();
    // These repeat the arrow's placement at (-420, -200) and must change with it. Both y values
    // are equal, so the only travel is 40 units in x, towards the claim button.
    arrowMotion->originalY = arrowMotion->targetY = -200;
    arrowMotion->animateX = true;
    arrowMotion->originalX = -420;
    arrowMotion->targetX = -380;
    rm->pointer = arrow;

    Image* gemBadge = UiPlainImage(w, mt, "GemReward", Color::Hex(0x2A1E66), {390, -200}, {150, 110}, 40);
    gemBadge->raycastTarget = false;
    Label(w, gemBadge->transform(), "Amount", "+1 <sprite=1>", 46, {0, 2}, {140, 90});
    gemBadge->gameObject()->SetActive(false);
    rm->gemReward = gemBadge->gameObject();

    ButtonParts noThanks = UiButton(w, mt, "NoThanksButton", ButtonSkin::Grey, {0, -335}, {380, 92});
    Label(w, noThanks.root->transform(), "Label", "NO THANKS", 40, {0, 4}, {360, 80}, style::kInk, "NoThanks")
        ->outlineWidth = 0;
    OnClick(noThanks, [hm] {
        if (RewardMultiplier* m = hm.Get()) m->NoThanksClicked();
    });
    noThanks.root->SetActive(false);
    rm->noThanksButton = noThanks.root;

    // Invisible, yet it must keep raycastTarget, unlike the decorations, because catching touches
    // is its purpose. It is created after the buttons so that it lies over them once switched on.
    Image* blocker = UiPlainImage(w, mt, "TouchBlocker", Color(0, 0, 0, 0), {0, 0}, {1080, 700});
    blocker->gameObject()->SetActive(false);
    rm->touchBlocker = blocker->gameObject();
    screen->rewardMultiplier = rm;

    // The completed skin's claim panel.
    GameObject* claimGo = UiRect(w, root, "ClaimPanel", {0, 0}, {0, 0});
    claimGo->GetComponent<RectTransform>()->Stretch();
    screen->claimPanelCanvasGroup = claimGo->AddComponent<CanvasGroup>();
    // Created after the reward multiplier, so it draws over it. The dimming image does not clear
    // raycastTarget as the decorations do, so touches outside the popup stop here instead of
    // reaching the dial's buttons.
    Image* dim = UiPlainImage(w, claimGo->transform(), "Dim", Color(0.04f, 0.03f, 0.10f, 0.80f), {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();
    Image* popup = UiPanel(w, claimGo->transform(), "Popup", {0, 40}, {860, 1000}, ButtonSkin::Panel);
    Transform* pt = popup->transform();
    Image* ribbon = UiPlainImage(w, pt, "Ribbon", Color::Hex(0xFFC531), {0, 440}, {760, 150}, 50);
    ribbon->raycastTarget = false;
    Label(w, ribbon->transform(), "Title", "NEW SKIN!", 74, {0, 4}, {720, 130}, Color::White())
        ->gameObject()
        ->AddComponent<LocalizedText_TMP_Suffix>("NewSkin", "!");
    Image* halo = UiPlainImage(w, pt, "Halo", Color(1, 0.82f, 0.30f, 0.35f), {0, 110}, {460, 460}, 230);
    halo->raycastTarget = false;
    screen->claimSkinIcon = UiPlainImage(w, pt, "SkinIcon", Color::White(), {0, 110}, {380, 380});
    screen->claimSkinIcon->preserveAspect = true;
    screen->claimSkinIcon->raycastTarget = false;
    Text* skinClaimLabel = nullptr;
    ButtonParts skinClaim = VideoButton(w, pt, "ClaimButton", {0, -250}, {600, 150}, &skinClaimLabel, "CLAIM", 64);
    // VideoButton takes no localisation key, so it is attached here. The dial's claim button goes
    // without one, as its label shows a changing reward value.
    skinClaimLabel->gameObject()->AddComponent<LocalizedText_TMP>("Claim");
    OnClick(skinClaim, [hs] {
        if (EndScreen* e = hs.Get()) e->Skin_ClaimClicked();
    });
    skinClaim.root->SetActive(false);
    screen->skinClaimButton = skinClaim.root;
    ButtonParts skinNo = UiButton(w, pt, "NoThanksButton", ButtonSkin::Grey, {0, -400}, {380, 92});
    Label(w, skinNo.root->transform(), "Label", "NO THANKS", 40, {0, 4}, {360, 80}, style::kInk, "NoThanks")
        ->outlineWidth = 0;
    OnClick(skinNo, [hs] {
        if (EndScreen* e = hs.Get()) e->Skin_NoThanksClicked();
    });
    skinNo.root->SetActive(false);
    screen->skinNoThanksButton = skinNo.root;
    claimGo->SetActive(false);
    screen->claimPanel = claimGo;

    // Where a claimed skin flies: the skin shop's button, shown for the hand-over.
    ButtonParts shop = UiButton(w, root, "ShopButton", ButtonSkin::Blue, {-400, 760}, {170, 170});
    UiIcon(w, shop.root->transform(), "Icon", "size", {0, 14}, 96);
    Label(w, shop.root->transform(), "Label", "SKINS", 34, {0, -56}, {160, 44}, Color::White(), "Footer_Skins");
    // This button is only a landing place for the flying skin: it has no click listener, and its
    // transform becomes skinContainerTarget.
    shop.button->interactable = false;
    shop.root->SetActive(false);
    screen->shopButton = shop.root;
    screen->skinContainerTarget = shop.root->transform();

    // The popup at (0, 40) plus its icon at (0, 110) gives (0, 150), and the size is also 380, so
    // this image can take over from the claim icon without a jump. It hangs on the root, so it
    // stays visible when the claim panel is hidden. Keep the two in step.
    Image* flight = UiPlainImage(w, root, "SkinFlight", Color::White(), {0, 150}, {380, 380});
    flight->preserveAspect = true;
    flight->raycastTarget = false;
    flight->gameObject()->SetActive(false);
    screen->skinContainer = flight->transform();

    GameObject* confetti = UiRect(w, root, "Confetti", {0, 0}, {10, 10});
    screen->confetti = confetti->AddComponent<UiConfetti>();

    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);
    // Runs after the last child is created, because a node added later would keep its own layer. A
    // negative index means the layer name is not known, and the tree then keeps the layers it has.
    if (layer >= 0) SetLayerInTree(rootGo, layer);
    // Switched off last, so the finished screen stays hidden until it is opened.
    rootGo->SetActive(false);
    return screen;
}

}  // namespace sh::game
