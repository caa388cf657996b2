/*
 * Assembles the object trees of the currency counters, upgrade buttons, level timeline, gem offer
 * and HUD, and points component fields at the parts just created. Objects whose components need
 * their settings on waking are switched off first, filled in, and switched on last. Flying-icon
 * templates and the flight layer are shared per canvas and looked up by name. Drawing order
 * follows creation order, so overlapping parts depend on the sequence of calls. The builders set
 * up structure and starting visibility; values and later switching are left to the components.
 */
#include "game/scenes/MetaBuilders.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/config/GameLayers.h"
#include "game/core/LevelProgressBar.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/CurrencyRVPopup.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/economy/RVLoadingOverlay.h"
#include "game/economy/UpgradePanel.h"
#include "game/economy/UpgradeSO.h"
#include "game/services/LanguageChangeListener.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/stars/StarData.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/FlyToUi.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiMotionParts.h"

namespace sh::game {

namespace {

// Anchor at the middle of the parent's top edge; the timeline, the timer and the bonus text hang
// from it with negative y offsets.
constexpr Vec2 kTop{0.5f, 1.0f};

// The prefix is taken by value, so appending never touches the caller's string: "Star_" and 2 give
// "Star_2".
std::string Numbered(std::string prefix, int i) {
    return prefix.append(std::to_string(i));
}

// The inactive holder of a canvas's templates (created once per canvas).
Transform* TemplateHolder(World& w, Transform* canvas) {
    // The name is the lookup key: the first call creates the holder and later calls on the same
    // canvas share it, so renaming it in one place only would create a new holder on each call.
    if (Transform* t = canvas->Find("UiTemplates")) return t;
    GameObject* holder = UiRect(w, canvas, "UiTemplates", {0, 0}, {0, 0});
    // Switching off the parent keeps everything beneath it out of play, so a template needs no
    // hiding of its own; a copy must go under an active parent to appear.
    holder->SetActive(false);
    return holder->transform();
}

// Finds or creates the full-canvas layer both counters use as the parent of their flying icons. It
// is made early, so without KeepOnTop the panels created later would draw over icons in flight.
Transform* FlightLayer(World& w, Transform* canvas) {
    if (Transform* t = canvas->Find("Flights")) return t;
    GameObject* layer = UiRect(w, canvas, "Flights", {0, 0}, {0, 0});
    layer->GetComponent<RectTransform>()->Stretch();
    layer->AddComponent<KeepOnTop>();
    return layer->transform();
}

// Makes a template, not a visible icon. The mover is part of it, so copies of the template bring
// their own mover along.
GameObject* FlyingIcon(World& w, Transform* holder, const std::string& name, const std::string& icon) {
    Image* image = UiIcon(w, holder, name, icon, {0, 0}, 72);
    image->gameObject()->AddComponent<Move2DObjectToUI>();
    return image->gameObject();
}

// Built inactive so the save key is set before the wallet reads its balance.
CurrencyManager* Counter(World& w, Transform* canvas, const std::string& name, const std::string& key,
                         const std::string& icon, Vec2 anchor, Vec2 pos, GameObject* flyTemplate,
                         Transform* flights, GameObject* flyTemplate3D) {
    // The corner radius of 43 is half the height of 86, which gives the badge fully round ends.
    Image* back =
        UiPlainImage(w, canvas, name, Color(0.05f, 0.04f, 0.10f, 0.45f), pos, {290, 86}, 43, anchor);
    back->raycastTarget = false;
    back->gameObject()->SetActive(false);
    Image* iconImage = UiIcon(w, back->transform(), "Icon", icon, {-118, 0}, 92);
    Text* amount = UiLabel(w, back->transform(), "Amount", "0", 54, {22, 0}, {200, 80});
    amount->alignment = HAlign::Center;
    auto* wallet = back->gameObject()->AddComponent<CurrencyManager>();
    wallet->_currencyText = amount;
    // One icon fills both fields, as a plain transform and as a rect, so moving or replacing it
    // affects the two together.
    wallet->_currencyIcon = iconImage->transform();
    wallet->_currencyTarget = iconImage->gameObject()->GetComponent<RectTransform>();
    wallet->_currency2DTemplate = flyTemplate;
    wallet->_2DObjectParent = flights;
    wallet->_currency3DTemplate = flyTemplate3D;
    // The key decides which saved balance this counter owns, so each counter needs a different
    // one; coins and gems would otherwise share an amount.
    wallet->KEY_CURRENCY_OWNED = key;
    back->gameObject()->SetActive(true);
    return wallet;
}

}  // namespace

// The overlay component goes on the face and not on the badge, because the badge starts inactive
// and a component there could not run to show it. The radius of half the size makes the badge a
// circle: the default 64 gives radius 32 and an hourglass of about 50.
RVLoadingOverlay* AddRvSpinner(World& w, Transform* face, Vec2 at, float size) {
    Image* spinner =
        UiPlainImage(w, face, "RvLoading", Color(0.10f, 0.06f, 0.22f, 0.92f), at, {size, size}, size / 2);
    spinner->raycastTarget = false;
    UiIcon(w, spinner->transform(), "Hourglass", "hourglass", {0, 0}, size * 0.78f)
        ->gameObject()
        ->AddComponent<SpinnerMotion>();
    spinner->gameObject()->SetActive(false);
    auto* overlay = face->gameObject()->AddComponent<RVLoadingOverlay>();
    overlay->_loadingOverlay = spinner->gameObject();
    return overlay;
}

// The holder and the flight layer come first because each counter is handed its template and
// flight parent before it is switched on. The returned struct only points at objects in the canvas
// tree and owns none of them.
CurrencyCounters BuildCurrencyCounters(World& world, Transform* canvas, GameObject* coin3DTemplate) {
    CurrencyCounters out;
    Transform* holder = TemplateHolder(world, canvas);
    out.flights = FlightLayer(world, canvas);
    GameObject* coin = FlyingIcon(world, holder, "Coin2D", "coin");
    GameObject* gem = FlyingIcon(world, holder, "Gem2D", "gem");

    // Coins are anchored to the top left corner and gems to the top right with mirrored offsets,
    // so both keep 180 units from their side whatever the canvas width.
    out.coins = Counter(world, canvas, "CoinCounter", "CoinsOwned", "coin", {0, 1}, {180, -80}, coin,
                        out.flights, coin3DTemplate);
    // Gems have only the flat flying icon; the 3D template is deliberately null here, while coins
    // pass on whatever the caller gave.
    out.gems = Counter(world, canvas, "GemCounter", "GemsOwned", "gem", {1, 1}, {-180, -80}, gem, out.flights,
                       nullptr);
    out.coinCounter = out.coins->gameObject();
    out.gemCounter = out.gems->gameObject();
    return out;
}

namespace {

// One row of settings per upgrade button. The strings are held as bare pointers, so they must
// outlive the build; the rows here use literals. The kind selects both the upgrade table and the
// flags set on the component.
struct UpgradeButtonDesc {
    const char* name;  // upgradeName and analytics id
    const char* object;
    const char* icon;
    const char* prefix;
    const char* key;
    const char* localizerKey;
    UpgradeKind kind;
    float x;
};

// Builds a button in two passes: first the visible parts, each stored in the component as it is
// made, then the settings from the description. Everything happens while the button is inactive,
// and the wallet and panel must already exist.
IncrementalUpgrade* UpgradeButton(World& w, Transform* parent, const UpgradeButtonDesc& desc,
                                  CurrencyManager* coins, UpgradePanel* panel) {
    ButtonParts b = UiButton(w, parent, desc.object, ButtonSkin::Blue, {desc.x, 0}, {300, 330});
    GameObject* go = b.root;
    go->SetActive(false);  // wired before it wakes
    Transform* t = go->transform();
    auto* u = go->AddComponent<IncrementalUpgrade>();

    u->headerText = UiLabel(w, t, "Header", desc.prefix, 46, {0, 122}, {280, 60});
    // A long header shrinks on one line from 46 down to 24 instead of wrapping onto the level
    // text, whose centre is only 33 units lower.
    u->headerText->autoSize = true;
    u->headerText->wrap = false;
    u->headerText->maxSize = 46;
    u->headerText->minSize = 24;
    UiIcon(w, t, "Icon", desc.icon, {0, 26}, 100);
    u->upgradeValueText = UiLabel(w, t, "Gain", "", 48, {0, -42}, {280, 60});
    u->upgradeValueText->color = Color(0.80f, 1.0f, 0.55f);
    u->upgradeLevelText = UiLabel(w, t, "Level", "", 26, {0, 89}, {200, 30});
    u->upgradeLevelText->color = Color(0.90f, 0.95f, 1.0f);

    Image* pill = UiPanel(w, t, "PricePill", {0, -118}, {250, 82}, ButtonSkin::Yellow);
    pill->raycastTarget = false;
    u->upgradeCostText = UiLabel(w, t, "Price", "", 46, {0, -114}, {240, 70});
    // The ad face has the same place and size as the price pill and is created after the pill and
    // the price, so switching it on covers both without hiding them.
    Image* ad = UiPanel(w, t, "AdFace", {0, -118}, {250, 82}, ButtonSkin::Purple);
    ad->raycastTarget = false;
    UiIcon(w, ad->transform(), "Video", "video", {-78, 4}, 62);
    Text* free = UiLabel(w, ad->transform(), "Free", "FREE", 42, {26, 4}, {150, 60});
    free->gameObject()->AddComponent<LocalizedText_TMP>("Free");
    // Longer translations shrink to the face beside the video icon.
    free->autoSize = true;
    free->wrap = false;
    free->maxSize = 42;
    free->minSize = 20;
    // The spinner sits on the ad face's corner and shows while no rewarded ad is ready.
    RVLoadingOverlay* overlay = AddRvSpinner(w, ad->transform(), {112, 30});
    ad->gameObject()->SetActive(false);
    // Despite its name this field gets the whole ad face, so switching it takes the badge, video
    // icon, label and spinner together.
    u->adText = ad->gameObject();
    u->rvLoadingOverlay = overlay;

    // The dimming cover: its first child is the image whose alpha the ad offer sets. It
    // takes no presses, so a tap on a grey button still reaches it (and rocks it).
    GameObject* grey = UiRect(w, t, "Grey", {0, 0}, {300, 330});
    Image* dim = UiPlainImage(w, grey->transform(), "Dim", style::kDim, {0, 0}, {300, 330}, 32);
    dim->raycastTarget = false;
    grey->SetActive(false);
    u->_greyOverlay = grey;

    Image* vfx = UiIcon(w, t, "UpgradeVfx", "star", {0, 40}, 200);
    vfx->gameObject()->AddComponent<PopOnEnable>();
    vfx->gameObject()->SetActive(false);
    u->upgradeVFX = vfx->gameObject();

    u->buttonAnimator = b.animator;
    u->headerTextPrefix = desc.prefix;
    u->alternateHeaderTextPrefix = "FUEL ";
    u->localizerKey = desc.localizerKey;
    // Timer is the kind that sets neither flag; Size and Power set one each. A new kind added
    // without a flag would look like Timer to code that reads only these two.
    u->isSizeUpgrade = desc.kind == UpgradeKind::Size;
    u->isPowerUpgrade = desc.kind == UpgradeKind::Power;
    u->KEY_UPGRADE_LEVEL = desc.key;
    u->upgradeName = desc.name;
    u->data = LoadUpgradeTable(desc.kind);
    u->coinWallet = coins;
    u->panel = panel;
    // The listener keeps a handle and not the raw pointer, so a click that arrives after the
    // component is gone resolves to null and does nothing.
    Handle<IncrementalUpgrade> h = u->handle<IncrementalUpgrade>();
    b.animator->_onClickEvents.AddListener([h] {
        if (IncrementalUpgrade* x = h.Get()) x->UpgradeClicked();
    });

    // Applied once all children exist so that the layer reaches the whole button; a child added
    // below this line would miss it.
    SetLayerInTree(go, layers::UpgradeButtonLayer());
    go->SetActive(true);
    return u;
}

}  // namespace

UpgradePanelParts BuildUpgradePanel(World& world, Transform* canvas, CurrencyManager* coins) {
    UpgradePanelParts out;
    out.root = UiRect(world, canvas, "UpgradePanel", {0, 300}, {1000, 340}, {0.5f, 0.0f});
    out.panel = out.root->AddComponent<UpgradePanel>();
    // The buttons are 300 wide and 330 apart, which leaves gaps of 30 and puts the outer edges at
    // -480 and 480, inside the panel's width of 1000.
    const UpgradeButtonDesc descs[] = {
        {"Timer", "TimerUpgradeButton", "timer", "TIMER ", "TimerUpgradeLevel", "Upgrade_Timer",
         UpgradeKind::Timer, -330},
        {"Size", "SizeUpgradeButton", "size", "SIZE ", "SizeUpgradeLevel", "Upgrade_Size", UpgradeKind::Size,
         0},
        {"Power", "PowerUpgradeButton", "power", "POWER ", "PowerUpgradeLevel", "Upgrade_Power",
         UpgradeKind::Power, 330},
    };
    // Each button is switched on inside its own call, before the panel's three fields are filled
    // below, so code that runs on waking must not reach a sibling through the panel.
    out.timer = UpgradeButton(world, out.root->transform(), descs[0], coins, out.panel);
    out.size = UpgradeButton(world, out.root->transform(), descs[1], coins, out.panel);
    out.power = UpgradeButton(world, out.root->transform(), descs[2], coins, out.panel);
    out.panel->timerUpgrade = out.timer;
    out.panel->sizeUpgrade = out.size;
    out.panel->powerUpgrade = out.power;
    return out;
}

namespace {

// Stacks both backgrounds, the bonus icon and the label on one centre and hides none of them;
// choosing what shows is left to the component. The label is created last so it draws over the
// rest.
TimelineLevelCircle* MakeCircle(World& w, Transform* parent, const std::string& name) {
    GameObject* go = UiRect(w, parent, name, {0, 0}, {88, 88});
    auto* c = go->AddComponent<TimelineLevelCircle>();
    Image* other = UiPlainImage(w, go->transform(), "Other", Color(1, 1, 1, 0.92f), {0, 0}, {76, 76}, 38);
    Image* current = UiPlainImage(w, go->transform(), "Current", style::kPositive, {0, 0}, {88, 88}, 44);
    other->raycastTarget = current->raycastTarget = false;
    c->notCurrentLevelBackground = other->gameObject();
    c->currentLevelBackground = current->gameObject();
    Image* bonus = UiIcon(w, go->transform(), "Bonus", "gem", {0, 0}, 64);
    c->bonusLevelIndicator = bonus->gameObject();
    c->levelLabel = UiLabel(w, go->transform(), "Label", "1", 40, {0, 0}, {84, 60});
    return c;
}

// Makes a slider for display only, which ignores input.
Slider* MakeSlider(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size, Color fill) {
    GameObject* go = UiRect(w, parent, name, pos, size);
    auto* s = go->AddComponent<Slider>();
    s->interactable = false;
    // A fill colour with zero alpha means no fill object at all, for a slider that only carries a
    // handle.
    if (fill.a > 0) {
        Image* f = UiPlainImage(w, go->transform(), "Fill", fill, {0, 0}, {0, 0}, size.y * 0.5f);
        f->raycastTarget = false;
        s->fillRect = f->gameObject()->GetComponent<RectTransform>();
    }
    return s;
}

}  // namespace

// Adds the timeline component first, since the layout decides its type, then builds the power bar,
// stars and weapon pictures, and connects them to it at the end.
LevelTimelineParts BuildLevelTimeline(World& world, Transform* canvas, TimelineLayout layout,
                                      const std::string& name) {
    LevelTimelineParts out;
    out.root = UiRect(world, canvas, name, {0, -230}, {960, 250}, kTop);
    Transform* root = out.root->transform();

    GameObject* circles = UiRect(world, root, "Circles", {-60, 62}, {760, 96});
    // The group places the circles, so their own zero positions do not matter. Five circles of 88
    // with four gaps of 22 take 528 of the row's 760.
    auto* row = circles->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 22;
    row->childAlignment = ChildAlignment::MiddleCenter;

    if (layout == TimelineLayout::Dynamic) {
        auto* t = out.root->AddComponent<DynamicTimeline>();
        t->levelCirclesParent = circles->transform();
        // The dynamic layout gets a single circle as a template in the inactive holder plus the
        // row to fill, while the static one gets five finished circles, Circle_0 to Circle_4.
        t->circleTemplate = MakeCircle(world, TemplateHolder(world, canvas), "LevelCircle")->gameObject();
        out.timeline = t;
    } else {
        auto* t = out.root->AddComponent<StaticTimeline>();
        for (int i = 0; i < 5; ++i)
            t->levelCircles.push_back(MakeCircle(world, circles->transform(), Numbered("Circle_", i)));
        out.timeline = t;
    }

    // The power bar under the circles.
    GameObject* barGo = UiRect(world, root, "PowerBar", {-60, -36}, {720, 50});
    Image* back = UiPlainImage(world, barGo->transform(), "Back", Color(0.05f, 0.04f, 0.10f, 0.55f), {0, 0},
                               {720, 50}, 25);
    back->raycastTarget = false;
    auto* bar = barGo->AddComponent<WeaponCollectionProgressBar>();
    bar->holder = barGo->transform();
    // Both sliders have the same position and size, so equal values fall on the same point of the
    // bar.
    bar->attackPowerSlider =
        MakeSlider(world, barGo->transform(), "PowerSlider", {0, 0}, {708, 38}, Color(1.0f, 0.72f, 0.18f));
    bar->bestAttackPowerSlider =
        MakeSlider(world, barGo->transform(), "BestSlider", {0, 0}, {708, 38}, Color(0, 0, 0, 0));
    Image* marker = UiIcon(world, bar->bestAttackPowerSlider->transform(), "Marker", "star", {0, 0}, 52);
    // The star marker is a child of the best slider as well as its handle, so hiding the slider
    // below hides the marker with it.
    bar->bestAttackPowerSlider->handleRect = marker->gameObject()->GetComponent<RectTransform>();
    bar->bestAttackPowerSlider->gameObject()->SetActive(false);
    bar->attackPowerCurrentValue =
        UiLabel(world, barGo->transform(), "PowerValue", "", 40, {476, 0}, {200, 56});
    bar->bestAttackPowerValue = UiLabel(world, barGo->transform(), "BestValue", "", 30, {300, 46}, {220, 40});
    bar->levelAttemptLabel = UiLabel(world, root, "AttemptLabel", "", 34, {-60, -92}, {500, 44});
    // "ATTEMPT: n" and "COMPLETE" are composed in code: redrawn when the language changes.
    barGo->AddComponent<LanguageChangeListener>([bar] { bar->RefreshLanguage(); });
    // The inline icon is used only when the art has one, shown by an index of zero or more;
    // otherwise the component keeps the tag it already had.
    bar->powerIconTag = UiArt::InlineIndex("power") >= 0 ? UiArt::Tag("power") : bar->powerIconTag;
    bar->bestIconTag = UiArt::InlineIndex("star") >= 0 ? UiArt::Tag("star") : bar->bestIconTag;
    out.progressBar = bar;

    // Star marks along the bar (the star rating shows them).
    auto* stars =
        UiRect(world, barGo->transform(), "Stars", {0, 0}, {708, 38})->AddComponent<ProgressBarStars>();
    stars->_starParent = stars->gameObject()->GetComponent<RectTransform>();
    // Placed along the bar by the star rating; hidden with their parent while it is off.
    for (int i = 0; i < 3; ++i) {
        // The starting offsets split the bar's 708 units into thirds: 236, 472 and 708, so the
        // third star begins at the far end.
        StarData* star = BuildStarWidget(world, stars->transform(), Numbered("Star_", i + 1).c_str(),
                                         {708.0f * static_cast<float>(i + 1) / 3.0f, 4}, 76, 0, true);
        stars->_stars.push_back(star->transform());
    }
    stars->gameObject()->SetActive(false);
    out.stars = stars;

    // The weapon the level unlocks, at the end of the row (clear of the power value under it).
    GameObject* unlockGo = UiRect(world, root, "UnlockWeapon", {400, 48}, {118, 118});
    auto* unlock = unlockGo->AddComponent<UnlockWeaponSprites>();
    Image* ring = UiPlainImage(world, unlockGo->transform(), "Background", Color(1, 1, 1, 0.9f), {0, 0},
                               {118, 118}, 59);
    ring->raycastTarget = false;
    ring->gameObject()->SetActive(false);
    unlock->background = ring->gameObject();
    unlock->useBackground = true;
    // The pictures lie on one spot and all start hidden. Names count from 1 but the list from 0,
    // so Weapon_1 is sprites[0] and Weapon_13 is sprites[12].
    for (int i = 1; i <= 13; ++i) {
        Image* img = UiPlainImage(world, unlockGo->transform(), Numbered("Weapon_", i), Color::White(),
                                  {0, 0}, {100, 100});
        img->preserveAspect = true;
        img->raycastTarget = false;
        img->gameObject()->SetActive(false);
        unlock->sprites.push_back(img);
    }
    out.unlockWeaponSprites = unlock;

    // Until these lines run the timeline has no bar, weapon pictures or stars, so nothing may use
    // them through it earlier in the build.
    out.timeline->progressBar = bar;
    out.timeline->unlockWeaponSprites = unlock;
    out.timeline->starsContainer = stars;
    return out;
}

// The panel is switched off before the component is added and stays off on return; the caller
// opens it through the returned pointer. The panel covers the whole canvas, while the body inside
// it is the visible window.
CurrencyRVPopup* BuildGemsOfferPopup(World& world, Transform* canvas, CurrencyManager* gems) {
    GameObject* panel = UiRect(world, canvas, "GemsOfferPanel", {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    panel->SetActive(false);
    auto* popup = panel->AddComponent<CurrencyRVPopup>();
    Image* dim = UiPlainImage(world, panel->transform(), "Dim", style::kDim, {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();  // takes the presses behind the popup

    Image* body = UiPanel(world, panel->transform(), "Popup", {0, 80}, {820, 700}, ButtonSkin::Panel);
    Text* title = UiLabel(world, body->transform(), "Title", "NOT ENOUGH GEMS", 64, {0, 250}, {760, 90});
    title->color = style::kGem;
    UiIcon(world, body->transform(), "Icon", "gem", {0, 80}, 200);
    Text* amount = UiLabel(world, body->transform(), "Amount", "", 72, {0, -70}, {600, 110});

    ButtonParts claim =
        UiButton(world, body->transform(), "ClaimButton", ButtonSkin::Purple, {0, -230}, {520, 150});
    UiIcon(world, claim.root->transform(), "Video", "video", {-170, 8}, 90);
    UiLabel(world, claim.root->transform(), "Label", "FREE GEMS", 56, {50, 8}, {360, 90});
    AddRvSpinner(world, claim.root->transform(), {-122, 52});
    ButtonParts close = UiCloseButton(world, body->transform(), "CloseButton", {370, 310}, 110);
    // Starts hidden; the popup receives this object below and so can show it itself.
    close.root->SetActive(false);
    Handle<CurrencyRVPopup> h = popup->handle<CurrencyRVPopup>();
    claim.animator->_onClickEvents.AddListener([h] {
        if (CurrencyRVPopup* p = h.Get()) p->ClaimClicked();
    });
    close.animator->_onClickEvents.AddListener([h] {
        if (CurrencyRVPopup* p = h.Get()) p->CloseClicked();
    });

    // Created last so that it lies over the window and its buttons, not just the dim. It is
    // transparent but still an image that can take presses, so while switched on it holds off both
    // claim and close.
    GameObject* blocker = UiRect(world, panel->transform(), "TouchBlocker", {0, 0}, {0, 0});
    blocker->GetComponent<RectTransform>()->Stretch();
    blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    blocker->SetActive(false);

    popup->_RVPanel = panel;
    popup->_RVPopup = body->transform();
    popup->_RVPopupText = amount;
    popup->_touchBlocker = blocker;
    popup->_closeButton = close.root;
    popup->gemWallet = gems;
    return popup;
}

// Takes the callbacks by value, and each listener keeps its own copy, so the caller's struct need
// not outlive the call. An empty callback leaves a button that can be pressed but does nothing.
HudParts BuildHud(World& world, Transform* canvas, HudCallbacks callbacks) {
    HudParts out;
    out.root = UiRect(world, canvas, "HUD", {0, 0}, {0, 0});
    out.root->GetComponent<RectTransform>()->Stretch();
    Transform* hud = out.root->transform();

    Image* timer =
        UiPlainImage(world, hud, "Timer", Color(0.05f, 0.04f, 0.10f, 0.6f), {0, -440}, {320, 116}, 40, kTop);
    timer->raycastTarget = false;
    // The root and the pulse transform are the same object, so scaling the pulse scales the icon,
    // text and fill bar too.
    out.timerRoot = timer->gameObject();
    out.timerPulse = timer->transform();
    UiIcon(world, timer->transform(), "TimerIcon", "timer", {-112, 8}, 84);
    out.timerText = UiLabel(world, timer->transform(), "TimerText", "0:30", 66, {34, 10}, {220, 84});
    Image* fill =
        UiPlainImage(world, timer->transform(), "TimerFill", Color(0, 1, 0), {0, -42}, {280, 14}, 7);
    // A horizontally filled image shows the remaining share by its fill amount, so the bar's 280
    // by 14 rect never has to be resized.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    out.timerFill = fill;

    out.restartButton =
        UiButton(world, hud, "RestartButton", ButtonSkin::Grey, {100, -440}, {124, 124}, {0, 1});
    UiIcon(world, out.restartButton.root->transform(), "Icon", "restart", {0, 6}, 84);
    out.restartButton.animator->_onClickEvents.AddListener([cb = callbacks.onRestart] {
        if (cb) cb();
    });
    out.restartButton.root->SetActive(false);

    // Anchored to the bottom right corner, unlike the restart button at the top left, hence the
    // negative x and positive y.
    out.zoomButton = UiButton(world, hud, "ZoomButton", ButtonSkin::Blue, {-100, 560}, {124, 124}, {1, 0});
    UiIcon(world, out.zoomButton.root->transform(), "Icon", "zoom", {0, 6}, 84);
    out.zoomButton.animator->_onClickEvents.AddListener([cb = callbacks.onZoom] {
        if (cb) cb();
    });

    out.bonusLevelText = UiLabel(world, hud, "BonusLevelText", "", 64, {0, -250}, {700, 90}, kTop);
    return out;
}

}  // namespace sh::game
