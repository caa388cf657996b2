/*
 * Builds the whole weapon shop screen in code and wires it to a WeaponsShop, which sits on an
 * object of its own outside the screen's tree. Each entry of the given sets becomes a row with a
 * WeaponSkinSet and three WeaponShopItem cards, linked upwards from card to set to shop. The
 * builder fills in layout, flags and click listeners but leaves banner texts and level labels
 * empty for the shop's classes to fill. BuildWeaponShop must run before BuildWeaponShopButton,
 * which needs the finished shop.
 */
#include "game/weaponskins/WeaponShopBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/skins/CardEffects.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiStyle.h"
#include "game/weaponskins/WeaponShopItem.h"
#include "game/weaponskins/WeaponSkinSet.h"
#include "game/weaponskins/WeaponsShop.h"

namespace sh::game {

namespace {

constexpr Vec2 kCard{280, 300};
// Vertical distance from one row to the next. The rows themselves are 20 shorter, which leaves the
// gap between them.
constexpr float kRow = 400;
// This array and the next are parallel and indexed by card, giving the starting text and the
// localization key. Their length must match the three cards built for each row.
const char* const kStyles[] = {"DEFAULT", "REALISTIC", "CRAZY"};
const char* const kStyleKeys[] = {"Style_Default", "Style_Realistic", "Style_Crazy"};

// Upper-case words of a kind's name ("ShotgunShell" -> "SHOTGUN SHELL").
std::string DisplayName(WeaponType kind) {
    std::string out;
    char previous = 0;
    for (char c : WeaponTypeName(kind)) {
        // A space goes in only where a capital follows a small letter, so neighbouring capitals
        // stay together. `previous` holds the original letter, because the upper-cased one would
        // never pass the islower test. The casts are needed since a negative char is undefined for
        // these functions.
        if (std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(previous))) out += ' ';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        previous = c;
    }
    return out;
}

CardBanner MakeBanner(World& w, Transform* card, const char* name, Color color, const char* icon) {
    Image* pill = UiPlainImage(w, card, name, color, {0, -112}, {240, 64}, 32);
    pill->raycastTarget = false;
    if (icon) UiIcon(w, pill->transform(), "Icon", icon, {-86, 2}, 50)->raycastTarget = false;
    // With an icon the text box moves 20 to the right and narrows from 230 to 170, leaving the
    // left end of the pill to the icon centred at -86.
    UiLabel(w, pill->transform(), "Text", "", 38, {icon ? 20.0f : 0.0f, 2}, {icon ? 170.0f : 230.0f, 60});
    // Banners start hidden; the card's InitItem decides which one appears.
    pill->gameObject()->SetActive(false);
    // The label is found again by its name, so "Text" here must match the name given two lines up.
    return {pill->gameObject(), pill->transform()->Find("Text")->gameObject()->GetComponent<Text>()};
}

WeaponShopItem* MakeCard(World& w, Transform* row, const WeaponSkinSetInfo& info, int i) {
    // Cards 0, 1 and 2 land at x = -320, 0 and 320. At 280 wide they leave gaps of 40, or 20
    // between the outlines.
    GameObject* root = UiRect(w, row, info.cards[i].UID, {-320.0f + 320.0f * i, -30}, kCard);
    // Reaches 10 beyond the face on every side and is created before it, so only a rim shows
    // around the card.
    Image* outline = UiPlainImage(w, root->transform(), "Outline", style::kPositive, {0, 0}, kCard + Vec2{20, 20}, 38);
    outline->raycastTarget = false;
    UiPlainImage(w, root->transform(), "Face", Color::White(), {0, 0}, kCard, 32)->raycastTarget = false;
    GameObject* hit = UiRect(w, root->transform(), "Button", {0, 0}, kCard);
    // An invisible image over the whole card gives the Button its press area. The picture and
    // banner pills come later and lie on top, which is why they are not raycast targets.
    hit->AddComponent<Image>()->color = Color::Clear();
    auto* button = hit->AddComponent<Button>();
    Image* picture = UiPlainImage(w, root->transform(), "Picture", Color::White(), {0, 30}, {190, 190});
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    Text* style = UiLabel(w, root->transform(), "Style", kStyles[i], 30, {0, 126}, {260, 40});
    style->color = style::kInk;
    style->outlineWidth = 0;
    style->gameObject()->AddComponent<LocalizedText_TMP>(kStyleKeys[i]);
    GameObject* banners = UiRect(w, root->transform(), "Banners", {0, 0}, kCard);

    auto* card = root->AddComponent<WeaponShopItem>();
    card->index = i;
    card->isUnlockedForVIP = info.isUnlockedForVIP[i];
    card->_isTemporarilyGemBased = info.isTemporarilyGemBased[i];
    card->itemImage = picture;
    card->activeOutline = outline->gameObject();
    card->bannerHolder = banners;
    card->button = hit;
    card->_banner_levelUnlockable = MakeBanner(w, banners->transform(), "Banner_Level", Color::Hex(0x3A3550), "lock");
    card->_banner_currencyUnlockable = MakeBanner(w, banners->transform(), "Banner_Currency", style::kGem, nullptr);
    card->_banner_rvUnlockable = MakeBanner(w, banners->transform(), "Banner_Rv", style::kAd, "video");
    card->cardTransform = root->transform();
    // The listener holds a handle rather than the raw pointer and checks it, so a click that finds
    // no card does nothing. The shop's listeners below follow the same pattern.
    Handle<WeaponShopItem> h = card->handle<WeaponShopItem>();
    button->onClick.AddListener([h] {
        if (WeaponShopItem* c = h.Get()) c->ItemClicked();
    });
    return card;
}

}  // namespace

WeaponsShop* BuildWeaponShop(World& w, Transform* parent, std::vector<WeaponSkinSetInfo> sets, Renderer* renderer) {
    // Created without a parent, so hiding the screen at the end does not switch off the object
    // that carries the shop's logic.
    auto* shop = w.Create("WeaponSkinShop")->AddComponent<WeaponsShop>();
    shop->shipped = sets;
    shop->renderer = renderer;

    GameObject* setup = UiRect(w, parent, "WeaponShop", {0, 0}, {0, 0});
    setup->GetComponent<RectTransform>()->Stretch();
    shop->_canvasGroup = setup->AddComponent<CanvasGroup>();
    Image* dim = UiPlainImage(w, setup->transform(), "Dim", Color(0.05f, 0.04f, 0.12f, 0.6f), {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();
    Image* panel = UiPlainImage(w, setup->transform(), "Panel", Color::Hex(0x3CC39A), {0, -90}, {1040, 1640}, 56);
    Transform* p = panel->transform();
    Text* title = UiLabel(w, p, "Title", "WEAPON SKINS", 88, {0, 730}, {760, 120});
    title->gameObject()->AddComponent<LocalizedText_TMP>("WeaponSkins");
    ButtonParts close = UiCloseButton(w, p, "CloseButton", {440, 740}, 110);
    Handle<WeaponsShop> hs = shop->handle<WeaponsShop>();
    close.animator->_onClickEvents.AddListener([hs] {
        if (WeaponsShop* s = hs.Get()) s->CloseShop();
    });

    GameObject* scroll = UiRect(w, p, "Scroll", {0, -10}, {1000, 1320});
    scroll->AddComponent<Image>()->color = Color(1, 1, 1, 0.12f);
    scroll->AddComponent<RectMask>();
    auto* sr = scroll->AddComponent<ScrollRect>();
    sr->horizontal = false;
    // The height covers every row plus margins: five sets give 2020. Anchor and pivot both sit at
    // the top edge, so the list hangs from the top of the scroll area and grows downwards.
    GameObject* content = UiRect(w, scroll->transform(), "Content", {0, 0}, {1000, kRow * sets.size() + 20},
                                 {0.5f, 1.0f});
    auto* crt = content->GetComponent<RectTransform>();
    crt->pivot = {0.5f, 1.0f};
    sr->content = crt;
    for (size_t k = 0; k < sets.size(); ++k) {
        const WeaponSkinSetInfo& info = sets[k];
        // Row centres are measured down from the content's top: k = 0 gives -210 and k = 1 gives
        // -610. With a height of 380 the first row spans -20 to -400 and the second starts at
        // -420.
        GameObject* row = UiRect(w, content->transform(), "Set_" + std::string(WeaponTypeName(info.weapon)),
                                 {0, -kRow * (k + 0.5f) - 10}, {980, kRow - 20}, {0.5f, 1.0f});
        row->AddComponent<Image>()->color = Color(1, 1, 1, 0.18f);
        row->GetComponent<Image>()->cornerRadius = 36;
        row->GetComponent<Image>()->raycastTarget = false;
        Text* name = UiLabel(w, row->transform(), "Name", DisplayName(info.weapon), 46, {-250, 160}, {460, 60});
        name->gameObject()->AddComponent<LocalizedText_TMP>("Weapon_" + std::string(WeaponTypeName(info.weapon)));
        auto* set = row->AddComponent<WeaponSkinSet>();
        set->weapon = info.weapon;
        set->KEY_ACTIVE_ITEM = info.KEY_ACTIVE_ITEM;
        // Taken from the enum's numeric value, so a kind with value 4 gets level 5. Reordering
        // WeaponType would change these levels.
        set->_weaponLevel = static_cast<int>(info.weapon) + 1;
        set->_manager = shop;
        for (int i = 0; i < 3; ++i) set->setItems[i] = MakeCard(w, row->transform(), info, i);
        // A card reaches the shop through its set, so this link and the set's own `_manager` must
        // both be in place before a card can find its saved record.
        for (WeaponShopItem* card : set->setItems) card->_manager = set;
        Text* at = UiLabel(w, row->transform(), "AvailableAtLevel", "", 40, {230, 160}, {480, 56});
        at->color = Color::Hex(0xFFE14D);
        set->_availableAtLevelText = at;
        shop->skinSets.push_back(set);
    }

    ButtonParts earn = UiButton(w, p, "EarnGemsButton", ButtonSkin::Purple, {0, -730}, {520, 130});
    UiIcon(w, earn.root->transform(), "Video", "video", {-170, 6}, 80);
    shop->_rvCoinsButtonText = UiLabel(w, earn.root->transform(), "Label", "", 56, {40, 6}, {340, 90});
    // Buttons with an animator are wired through its _onClickEvents, whereas the cards have no
    // animator and use the Button's onClick directly.
    earn.animator->_onClickEvents.AddListener([hs] {
        if (WeaponsShop* s = hs.Get()) s->GrantRVCoins();
    });

    // Transparent, full-size and created after the panel, so while active it lies over the panel
    // and takes the presses. It starts switched off.
    GameObject* blocker = UiRect(w, setup->transform(), "TouchBlocker", {0, 0}, {0, 0});
    blocker->GetComponent<RectTransform>()->Stretch();
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->SetActive(false);
    shop->_touchBlocker = blocker;
    GameObject* confetti = UiRect(w, setup->transform(), "Confetti", {0, 0}, {10, 10});
    shop->confetti = confetti->AddComponent<UiConfetti>();
    shop->_shopPanel = setup;
    setup->SetActive(false);
    return shop;
}

// `shop` must not be null: its renderer is used to load the icon, and the finished button is
// stored in it. The position is measured from the parent's top-left corner.
GameObject* BuildWeaponShopButton(World& w, Transform* parent, WeaponsShop* shop, Vec2 position) {
    ButtonParts b = UiButton(w, parent, "WeaponShopButton", ButtonSkin::Green, position, {150, 150}, {0, 1});
    Image* icon = UiPlainImage(w, b.root->transform(), "Icon", Color::White(), {0, 6}, {120, 120});
    icon->sprite = UiArt::LoadImage("ui/weapons/Pistol_crazy.png", shop->renderer);
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    // The label hangs over the button's lower edge, at y -126 to -70 against an edge at -75. As it
    // is no raycast target, it does not enlarge the press area.
    Text* label = UiLabel(w, b.root->transform(), "Label", "WEAPONS", 38, {0, -98}, {240, 56});
    label->raycastTarget = false;
    label->gameObject()->AddComponent<LocalizedText_TMP>("Footer_Weapons");
    Handle<WeaponsShop> hs = shop->handle<WeaponsShop>();
    b.animator->_onClickEvents.AddListener([hs] {
        if (WeaponsShop* s = hs.Get()) s->OpenShop();
    });
    shop->_shopButton = b.root;
    return b.root;
}

}  // namespace sh::game
