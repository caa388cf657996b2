/*
 * Builds the shop's whole object tree in code and wires it to a ShopManager. Tabs are made first,
 * then a scroll view with one grid per tab, then the cards, which go into the grid their skin's
 * tab names; the manager receives the tab parts in lists that share the tab index. Taps travel
 * from button listeners through handles to the manager or the card. BuildHoleShopButton adds the
 * opener to a manager that BuildHoleShop has already returned. Sibling order matters, since later
 * children draw over earlier ones.
 */
#include "game/skins/HoleShopBuilder.h"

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
#include "game/skins/ShopItem.h"
#include "game/skins/ShopManager.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

// Three cards and two gaps make 3 * 300 + 2 * 30 = 960, which fits the 1000 wide scroll area; a
// wider card or gap has to keep within that.
constexpr Vec2 kCard{300, 410};
constexpr float kGap = 30;
// Tab colours, common to epic: the panel takes the open tab's.
const Color kTabColors[] = {Color::Hex(0x4FA8FF), Color::Hex(0xA86BFF), Color::Hex(0xFF8A3C)};

// "COMMON" -> "Rarity_Common": the language key of a tab's word.
std::string RarityKey(const std::string& tab) {
    std::string key = "Rarity_";
    for (size_t i = 0; i < tab.size(); ++i) {
        // std::toupper and std::tolower are undefined for negative values, which a plain char can
        // hold for non-ASCII bytes, hence the unsigned cast.
        const unsigned char ch = static_cast<unsigned char>(tab[i]);
        key += static_cast<char>(i == 0 ? std::toupper(ch) : std::tolower(ch));
    }
    return key;
}

// Makes one pill with its text, hidden and empty; ShopItem fills and shows it once the card's
// state is known. An icon takes the left end, so the text then moves 22 to the right and narrows
// from 240 to 180.
CardBanner MakeBanner(World& w, Transform* card, const char* name, Color color, const char* icon) {
    Image* pill = UiPlainImage(w, card, name, color, {0, -150}, {250, 70}, 35);
    pill->raycastTarget = false;
    if (icon) UiIcon(w, pill->transform(), "Icon", icon, {-92, 2}, 54)->raycastTarget = false;
    Text* t = UiLabel(w, pill->transform(), "Text", "", 40, {icon ? 22.0f : 0.0f, 2}, {icon ? 180.0f : 240.0f, 64});
    pill->gameObject()->SetActive(false);
    return {pill->gameObject(), t};
}

// Builds the card's visuals, copies the skin's fixed facts into a ShopItem and connects the tap.
// Nothing here depends on the player's progress; that is applied by ShopItem::InitItem.
ShopItem* MakeCard(World& w, Transform* content, ShopManager* shop, const HoleSkinInfo& skin, int index) {
    GameObject* root = UiRect(w, content, skin.uid, {0, 0}, kCard, {0, 1});
    // Outline first so it draws behind the face.
    Image* outline = UiPlainImage(w, root->transform(), "Outline", style::kPositive, {0, 0}, kCard + Vec2{22, 22}, 40);
    outline->raycastTarget = false;
    Image* face = UiPlainImage(w, root->transform(), "Face", Color::White(), {0, 0}, kCard, 34);
    face->raycastTarget = false;
    // The root carries a transparent image as the tap area for the whole card. The pictures above
    // it turn raycastTarget off so they don't take the tap away from this button.
    auto* hit = root->AddComponent<Image>();
    hit->color = Color::Clear();
    auto* button = root->AddComponent<Button>();

    Image* picture = UiPlainImage(w, root->transform(), "Picture", Color::White(), {0, 45}, {230, 230});
    picture->raycastTarget = false;
    picture->sprite = UiArt::LoadImage(skin.icon, shop->renderer);
    picture->preserveAspect = true;
    Text* name = UiLabel(w, root->transform(), "Name", skin.name, 42, {0, -88}, {290, 56});
    name->color = style::kInk;
    name->outlineWidth = 0;
    Text* perk = UiLabel(w, root->transform(), "Perk", skin.perkDescription, 26, {0, 178}, {290, 40});
    perk->color = Color::Hex(0x2E8B3C);
    perk->outlineWidth = 0;

    auto* card = root->AddComponent<ShopItem>();
    // The position in the catalogue, which the card compares with the manager's activeItemIndex.
    // The saved record is picked by recordIndex instead, so the two must not be mixed up.
    card->index = index;
    card->tabIndex = skin.tab;
    card->_canBeRVBased = skin.canBeRVBased;
    card->isUnlockedForVIP = skin.isUnlockedForVIP;
    card->skinPerks = skin.perks;
    card->perkDescription = skin.perkDescription;
    card->perkDescription_Fuel = skin.perkDescription_Fuel;
    card->perkText = perk;
    card->itemImage = picture;
    card->activeOutline = outline->gameObject();
    card->_banner_levelUnlockable = MakeBanner(w, root->transform(), "Banner_Level", Color::Hex(0x3A3550), "lock");
    card->_banner_currencyUnlockable = MakeBanner(w, root->transform(), "Banner_Currency", style::kGem, nullptr);
    card->_banner_rvUnlockable = MakeBanner(w, root->transform(), "Banner_Rv", style::kAd, "video");
    card->ownedTag = MakeBanner(w, root->transform(), "Owned", style::kPositive, nullptr);
    if (skin.isUnlockedForVIP) {
        Image* vip = UiPlainImage(w, root->transform(), "VipTag", Color::Hex(0xFFC93C), {95, 175}, {100, 44}, 22);
        vip->raycastTarget = false;
        Text* t = UiLabel(w, vip->transform(), "Text", "VIP", 30, {0, 1}, {100, 44});
        t->outlineWidth = 0;
        t->color = style::kInk;
    }
    card->_manager = shop;
    card->cardTransform = root->transform();
    // The listener holds a handle instead of the raw pointer, so a tap that arrives after the card
    // is gone finds null and does nothing.
    Handle<ShopItem> h = card->handle<ShopItem>();
    button->onClick.AddListener([h] {
        if (ShopItem* c = h.Get()) c->ItemClicked();
    });
    return card;
}

}  // namespace

ShopManager* BuildHoleShop(World& w, Transform* parent, std::shared_ptr<const HoleSkinCatalogue> catalogue,
                           Renderer* renderer) {
    auto* shop = w.Create("HoleSkinShop")->AddComponent<ShopManager>();
    shop->catalogue = catalogue;
    shop->renderer = renderer;

    GameObject* setup = UiRect(w, parent, "HoleShop", {0, 0}, {0, 0});
    setup->GetComponent<RectTransform>()->Stretch();
    shop->_canvasGroup = setup->AddComponent<CanvasGroup>();
    shop->_shopSetup = setup;
    Image* dim = UiPlainImage(w, setup->transform(), "Dim", Color(0.05f, 0.04f, 0.12f, 0.6f), {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();

    // Below the wallet counters, which stay in view.
    Image* panel = UiPlainImage(w, setup->transform(), "Panel", kTabColors[0], {0, -90}, {1040, 1640}, 56);
    shop->_shopPanel = panel->gameObject();
    shop->_shopBg = panel;
    Transform* p = panel->transform();
    Text* title = UiLabel(w, p, "Title", "HOLE SKINS", 88, {0, 730}, {760, 120});
    title->gameObject()->AddComponent<LocalizedText_TMP>("HoleSkins");
    ButtonParts close = UiCloseButton(w, p, "CloseButton", {440, 740}, 110);
    Handle<ShopManager> hs = shop->handle<ShopManager>();
    close.animator->_onClickEvents.AddListener([hs] {
        if (ShopManager* s = hs.Get()) s->CloseShop();
    });

    const int tabCount = static_cast<int>(catalogue->tabs.size());
    GameObject* tabs = UiRect(w, p, "Tabs", {0, 590}, {960, 110});
    // The tabs share 960 units evenly, and max(1, ...) keeps an empty list from dividing by zero.
    // Three tabs get 320 each, centred at -320, 0 and 320, and are drawn 304 wide to leave a gap.
    const float tabW = 960.0f / std::max(1, tabCount);
    for (int t = 0; t < tabCount; ++t) {
        // Colours repeat after three tabs, so a fourth would be blue again. The tab itself uses
        // the colour darkened by a quarter, while its cover is white with the label in the full
        // colour.
        const Color c = kTabColors[t % 3];
        Image* tab = UiPlainImage(w, tabs->transform(), "Tab_" + std::to_string(t), Lerp(c, Color::Black(), 0.25f),
                                  {-480 + tabW * (t + 0.5f), 0}, {tabW - 16, 100}, 30);
        Image* cover = UiPlainImage(w, tab->transform(), "Cover", Color::White(), {0, 0}, {tabW - 16, 100}, 30);
        cover->raycastTarget = false;
        Text* label = UiLabel(w, tab->transform(), "Label", catalogue->tabs[t], 44, {0, 2}, {tabW - 30, 80});
        label->raycastTarget = false;
        Text* onCover = UiLabel(w, cover->transform(), "Label", catalogue->tabs[t], 44, {0, 2}, {tabW - 30, 80});
        onCover->color = c;
        onCover->outlineWidth = 0;
        // A tab named by rarity ("COMMON") reads its word from the language ("Rarity_Common").
        const std::string tabKey = RarityKey(catalogue->tabs[t]);
        label->gameObject()->AddComponent<LocalizedText_TMP>(tabKey);
        onCover->gameObject()->AddComponent<LocalizedText_TMP>(tabKey);
        auto* b = tab->gameObject()->AddComponent<Button>();
        // `t` is captured by value, so each button keeps its own tab number after the loop has
        // moved on.
        b->onClick.AddListener([hs, t] {
            if (ShopManager* s = hs.Get()) s->SwitchShopTab(t);
        });
        // These three lists are filled in step, so one tab index finds the tab, its cover and its
        // colour.
        shop->tabs.push_back(tab->gameObject());
        shop->tabCovers.push_back(cover->gameObject());
        shop->_rarityBasedColors.push_back(c);
    }

    GameObject* scroll = UiRect(w, p, "Scroll", {0, -70}, {1000, 1160});
    scroll->AddComponent<Image>()->color = Color(1, 1, 1, 0.12f);
    // Clips the cards to the scroll area, since a grid can grow taller than the 1160 units on
    // view.
    scroll->AddComponent<RectMask>();
    auto* sr = scroll->AddComponent<ScrollRect>();
    sr->horizontal = false;
    // Sized up front because the card loop below indexes it by tab instead of appending.
    shop->contentCards.resize(tabCount);
    for (int t = 0; t < tabCount; ++t) {
        GameObject* content = UiRect(w, scroll->transform(), "Content_" + std::to_string(t), {0, 0}, {1000, 100},
                                     {0.5f, 1.0f});
        auto* rt = content->GetComponent<RectTransform>();
        // Anchored and pivoted at the top edge, so the grid grows downwards as its height is
        // fitted to the rows.
        rt->pivot = {0.5f, 1.0f};
        auto* grid = content->AddComponent<GridLayoutGroup>();
        grid->cellSize = kCard;
        grid->cellSpacing = {kGap, kGap};
        grid->columns = 3;
        grid->childAlignment = ChildAlignment::UpperCenter;
        grid->padding = {0, 0, 30, 30};
        grid->fitContent = true;
        // The first tab starts open; its grid is also the one given to the scroll view below, and
        // the two must agree.
        content->SetActive(t == 0);
        shop->content.push_back(content);
        if (t == 0) sr->content = rt;
    }
    for (size_t i = 0; i < catalogue->skins.size(); ++i) {
        const HoleSkinInfo& skin = catalogue->skins[i];
        // skin.tab is used as an index without a check. LoadHoleSkinCatalogue clamps it to the tab
        // list, so a catalogue built in another way has to keep the same rule.
        ShopItem* card = MakeCard(w, shop->content[skin.tab]->transform(), shop, skin, static_cast<int>(i));
        shop->shopItems.push_back(card);
        shop->contentCards[skin.tab].push_back(card);
    }
    // The scroll view follows the open tab.
    shop->OnTabSwitched = [sr](GameObject* content) {
        sr->content = content ? content->GetComponent<RectTransform>() : nullptr;
        // Position 1 is the top, so a newly opened tab doesn't inherit how far the previous one
        // was scrolled.
        sr->SetVerticalNormalizedPosition(1);
    };

    ButtonParts earn = UiButton(w, p, "EarnGemsButton", ButtonSkin::Purple, {0, -730}, {520, 130});
    UiIcon(w, earn.root->transform(), "Video", "video", {-170, 6}, 80);
    shop->_rvCoinsButtonText = UiLabel(w, earn.root->transform(), "Label", "", 56, {40, 6}, {340, 90});
    earn.animator->_onClickEvents.AddListener([hs] {
        if (ShopManager* s = hs.Get()) s->GrantRVCoins();
    });

    // Made after the panel so that, once switched on, its full-screen clear image lies above the
    // buttons and takes their taps.
    GameObject* blocker = UiRect(w, setup->transform(), "TouchBlocker", {0, 0}, {0, 0});
    blocker->GetComponent<RectTransform>()->Stretch();
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->SetActive(false);
    shop->_touchBlocker = blocker;

    // The last child of the screen, so the pieces draw over the cards and the panel.
    GameObject* confetti = UiRect(w, setup->transform(), "Confetti", {0, 0}, {10, 10});
    shop->confetti = confetti->AddComponent<UiConfetti>();

    // Hidden only after the whole tree is built and wired.
    setup->SetActive(false);
    return shop;
}

// Needs a non-null shop, because the click handle is taken from it and the preview, badge and
// button are stored in it. Calling it again for the same shop replaces those references with the
// newer button's.
GameObject* BuildHoleShopButton(World& w, Transform* parent, ShopManager* shop, Vec2 position) {
    ButtonParts b = UiButton(w, parent, "SkinShopButton", ButtonSkin::Blue, position, {150, 150}, {0, 1});
    Image* preview = UiPlainImage(w, b.root->transform(), "Preview", Color::White(), {0, 6}, {124, 124});
    preview->raycastTarget = false;
    preview->preserveAspect = true;
    Text* label = UiLabel(w, b.root->transform(), "Label", "SKINS", 38, {0, -98}, {220, 56});
    label->raycastTarget = false;
    label->gameObject()->AddComponent<LocalizedText_TMP>("Footer_Skins");
    Image* badge = UiPlainImage(w, b.root->transform(), "NewItemBadge", Color::Hex(0xFF3C4F), {58, 58}, {40, 40}, 20);
    badge->raycastTarget = false;
    // The badge starts hidden; the shop gets it below and decides when it shows.
    badge->gameObject()->SetActive(false);
    Handle<ShopManager> hs = shop->handle<ShopManager>();
    b.animator->_onClickEvents.AddListener([hs] {
        if (ShopManager* s = hs.Get()) s->OpenShop();
    });
    shop->previewImage = preview;
    shop->newItemBadge = badge->gameObject();
    shop->_shopButton = b.root;
    return b.root;
}

}  // namespace sh::game
