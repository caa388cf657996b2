/*
 * Builds the store, offer, VIP, rating and no-connection screens in code, plus the start-screen
 * buttons that lead to them. Each builder creates objects under the parent it is given and writes
 * pointers to panels, labels and close buttons into a manager, which works the screens from there.
 * The full-screen panels start inactive. Press handlers look up the live manager or a handle when
 * pressed, so a press after that object has gone does nothing. BuildStoreScreen has to run before
 * BuildOfferPopups and BuildStartScreenButtons, because they pick up the starter pack timer label
 * and the ad-removal card that it stores in IAPManager.
 */
#include "game/monetization/MonetizationScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/config/GameLayers.h"
#include "game/monetization/ConnectivityManager.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/RatingManager.h"
#include "game/monetization/StarterPackAnimation.h"
#include "game/monetization/StoreScreen.h"
#include "game/monetization/SubscriptionManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

constexpr Color kGold{1.0f, 0.78f, 0.18f, 1};
constexpr Color kVip{0.98f, 0.70f, 0.10f, 1};
constexpr Color kSoft{0.93f, 0.94f, 1.0f, 1};

// Wraps the callable in a std::function, so whatever it captures must be copyable: a lambda
// holding a move-only object will not compile. Captures outlive the builder, so take pointers,
// handles or copies, not references to its locals.
template <typename F>
void OnClick(ButtonParts& b, F fn) {
    b.animator->_onClickEvents.AddListener(std::function<void()>(std::move(fn)));
}

// Without a key the text stays exactly as passed, which suits amounts, prices and timers. With
// one, a localization component is added and `text` is just the English wording it starts with.
Text* Label(World& w, Transform* parent, const char* name, const std::string& text, float size, Vec2 pos,
            Vec2 box, const char* key = nullptr, Color color = Color(1, 1, 1, 1)) {
    Text* t = UiFittedLabel(w, parent, name, text, size, pos, box);
    t->color = color;
    if (key) t->gameObject()->AddComponent<LocalizedText_TMP>(key);
    return t;
}

// A full-screen holder with a dim backdrop that takes the presses behind its popup.
GameObject* Overlay(World& w, Transform* canvas, const char* name, Color dim = Color(0.06f, 0.05f, 0.14f, 0.7f)) {
    GameObject* panel = UiRect(w, canvas, name, {0, 0}, {0, 0});
    // The rect is created with zero size and then stretched over its parent, so the panel needs no
    // screen dimensions here. The backdrop gets the same treatment inside the panel.
    panel->GetComponent<RectTransform>()->Stretch();
    Image* back = UiPlainImage(w, panel->transform(), "Dim", dim, {0, 0}, {0, 0});
    back->gameObject()->GetComponent<RectTransform>()->Stretch();
    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);
    // At this point the tree holds just the panel and its backdrop. Whatever a builder adds later
    // is not covered, which is why the builders call OnLayer again at their end.
    if (layer >= 0) SetLayerInTree(panel, layer);
    // The panel can still be filled while inactive; its manager activates it when it is wanted.
    panel->SetActive(false);
    return panel;
}

// Call this after the last child has been added, since it works on the tree as it stands. A
// negative index means the layer name is unknown, and the objects then keep the layers they have.
void OnLayer(GameObject* root) {
    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);
    if (layer >= 0) SetLayerInTree(root, layer);
}

// A green buy button whose label shows the price.
Text* BuyButton(World& w, Transform* parent, Vec2 pos, Vec2 size, ButtonParts& out, float font = 46) {
    out = UiButton(w, parent, "BuyButton", ButtonSkin::Green, pos, size);
    return Label(w, out.root->transform(), "Price", "BUY", font, {0, 6}, {size.x - 20, size.y - 20});
}

// "5,000".
std::string Grouped(int value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // The i > 0 test stops a leading comma: 400 has three digits left at i = 0 and would
        // otherwise become ",400".
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// The parts of a built card that its caller still has to wire up. It is a short-lived bundle of
// pointers; dropping it leaves the card itself in place.
struct Card {
    Image* body = nullptr;
    ButtonParts buy;
    Text* price = nullptr;
};

// A card's amount line: the amounts before its words (`lead`), the words in English and their
// key (none: the line is all amounts), and a count after them (" x3").
struct CardLine {
    std::string lead;
    const char* key = nullptr;
    std::string words{};
    std::string suffix{};
    // The whole line in English, used as the label's first text. An empty lead, the words "ALL"
    // and the suffix " x3" give "ALL x3".
    std::string Text() const { return lead + words + suffix; }
};

// Places the parts by offsets from the card's centre, so `top` is the upper edge and -top the
// lower one. For a 320 high card top is 160: the title sits at 124, the icon at 50, the amount at
// -20 and the buy button at -104. Without an icon the amount moves up to 65. The press is not
// attached here; the caller does that through the returned parts.
Card ProductCard(World& w, Transform* parent, const char* name, Vec2 pos, Vec2 size, const std::string& title,
                 const char* titleKey, const CardLine& line, const char* icon, Color accent) {
    Card c;
    c.body = UiPanel(w, parent, name, pos, size, ButtonSkin::Panel);
    const float top = size.y / 2;
    Label(w, c.body->transform(), "Title", title, 34, {0, top - 36}, {size.x - 30, 50}, titleKey, accent);
    if (icon) UiIcon(w, c.body->transform(), "Icon", icon, {0, top - 110}, 84);
    Text* amount = Label(w, c.body->transform(), "Amount", line.Text(), 40, {0, icon ? top - 180 : top - 95},
                         {size.x - 30, 56}, nullptr, style::kInk);
    amount->outlineWidth = 0;
    // A line without a key is all amounts and needs no translation, so it keeps its built text.
    if (line.key) {
        GameObject* go = amount->gameObject();
        // The component receives either the suffix or the lead, never both. A keyed line should
        // therefore fill just one of them, or its lead would be missing from what the component is
        // given.
        if (!line.suffix.empty())
            go->AddComponent<LocalizedText_TMP_Suffix>(line.key, line.suffix);
        else
            go->AddComponent<LocalizedText_TMP_Prefix>(line.key, line.lead);
    }
    c.price = BuyButton(w, c.body->transform(), {0, -top + 56}, {size.x - 40, 86}, c.buy, 38);
    return c;
}

// The red tag shows only while its label does: the store hides the label when it has no
// discount to tell (no catalogue yet, a pack missing).
struct TagFollowsLabel : Behaviour {
    Image* tag = nullptr;
    GameObject* label = nullptr;
    void LateUpdate() override {
        // Switches the image and not its object: this component sits on the tag and the label is
        // its child, so deactivating the object would take both along. It reads activeSelf, the
        // label's own flag, which does not depend on whether the store screen is open. The
        // comparison avoids setting a state that already holds.
        if (tag && label && tag->enabled() != label->activeSelf()) tag->SetEnabled(label->activeSelf());
    }
};

// `size` is the card's size, from which the tag is placed near the right edge: a 320 by 320 card
// puts it at x = 98, y = 60. The returned label is what the store must fill and activate; the tag
// then follows by itself.
Text* Discount(World& w, Transform* card, Vec2 size) {
    Image* tag = UiPlainImage(w, card, "DiscountTag", Color(0.92f, 0.20f, 0.25f, 1), {size.x / 2 - 62, size.y / 2 - 100},
                              {130, 50}, 25);
    // The tag lies over the card as decoration, so it must not take presses.
    tag->raycastTarget = false;
    Text* t = Label(w, tag->transform(), "Discount", "", 28, {0, 2}, {124, 46});
    // Hidden until the store has told the discount.
    t->gameObject()->SetActive(false);
    tag->SetEnabled(false);
    auto* follow = tag->gameObject()->AddComponent<TagFollowsLabel>();
    follow->tag = tag;
    follow->label = t->gameObject();
    return t;
}

}  // namespace

// Ties product ids to what a purchase grants. The assignments replace earlier contents, so calling
// it again does not pile up entries. The store cards print these amounts as fixed text, so a
// changed amount has to be changed in BuildStoreScreen as well.
void SetUpCatalogue(IAPManager& s) {
    s.currencyPacks = {
        {s.KEY_GEMPACK_SMALL, {RewardType::Gems, 50}},    {s.KEY_GEMPACK_MID, {RewardType::Gems, 180}},
        {s.KEY_GEMPACK_BIG, {RewardType::Gems, 400}},     {s.KEY_COINPACK_SMALL, {RewardType::Coins, 1000}},
        {s.KEY_COINPACK_MID, {RewardType::Coins, 5000}},  {s.KEY_COINPACK_BIG, {RewardType::Coins, 12000}},
    };
    // These ids are plain strings that the single power-up cards in BuildStoreScreen repeat. The
    // two spellings must match, or a card would ask to buy an id that has no entry here.
    s.powerupPacks = {
        {"sinkhole.powerup.revive", {PowerupRewardType::Revive, 3}},
        {"sinkhole.powerup.magnet", {PowerupRewardType::Magnet, 3}},
        {"sinkhole.powerup.timer", {PowerupRewardType::Timer, 3}},
        {"sinkhole.powerup.speed", {PowerupRewardType::Speed, 3}},
    };
}

// Builds the window row by row from the top and returns the StoreScreen component on the hidden
// panel. Along the way it fills the card, timer, discount and price-label members of `store` and
// the card member of `vip`, so both managers must already exist.
StoreScreen* BuildStoreScreen(World& w, Transform* canvas, IAPManager& store, SubscriptionManager& vip) {
    GameObject* panel = Overlay(w, canvas, "StoreScreen", Color(0.10f, 0.12f, 0.30f, 0.92f));
    auto* screen = panel->AddComponent<StoreScreen>();
    screen->panel = panel;
    Transform* win = UiRect(w, panel->transform(), "Window", {0, 0}, {1040, 1880})->transform();
    Label(w, win, "Title", "STORE", 84, {0, 860}, {700, 110}, "Store", kGold);
    ButtonParts close = UiCloseButton(w, win, "CloseButton", {440, 860}, 110);
    // The press keeps a handle and not the raw pointer, so once the screen is destroyed Get gives
    // null and the press is dropped.
    Handle<StoreScreen> hs = screen->handle<StoreScreen>();
    OnClick(close, [hs] {
        if (StoreScreen* s = hs.Get()) s->IAPStoreClosed();
    });
    IAPManager* st = &store;
    // Makes the press handler for one product. The id is copied into the handler, as the string
    // passed in may be a temporary. The stored pointer is compared with the live instance before
    // it is used, so a handler that outlasts its manager never calls through it.
    auto buy = [st](const std::string& id) {
        return [st, id] {
            if (IAPManager::instance == st) st->Buy(id);
        };
    };
    // Registers a price label under its product id. It appends, so building the screen twice for
    // the same store would leave the first screen's labels in the list too.
    auto cost = [screen](const std::string& id, Text* t) { screen->_costTexts.push_back({id, t}); };

    // Row 1: the time-limited starter pack, or the basic pack once its window is over.
    {
        // The amounts are typed in here, while the popup from BuildOfferPopups prints
        // starterPackCoinsBonus and starterPackGemsBonus. Changing those fields means changing
        // this text as well.
        Card c = ProductCard(w, win, "StarterPackCard", {0, 640}, {1000, 250}, "STARTER PACK", "StarterPack",
                             {"<sprite=0> 5,000   <sprite=1> 100   ", "NoAds", "NO ADS"}, nullptr, kGold);
        // ProductCard lays the button across the bottom. On this wide, low card it moves to the
        // right, which frees the left side for the amounts and the countdown.
        c.buy.root->GetComponent<RectTransform>()->anchoredPosition = {330, -40};
        c.buy.root->GetComponent<RectTransform>()->SetSize({280, 100});
        Text* timer = Label(w, c.body->transform(), "Timer", "", 34, {-200, -70}, {500, 50}, nullptr, style::kInk);
        timer->outlineWidth = 0;
        // Finds the label by the name ProductCard gives it, so renaming "Amount" there breaks this
        // line and the same one for the basic pack.
        c.body->transform()->Find("Amount")->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {-160, 10};
        OnClick(c.buy, buy(store.KEY_STARTERPACK));
        cost(store.KEY_STARTERPACK, c.price);
        store.starterPackCard = c.body->gameObject();
        // BuildOfferPopups looks for this label and copies its text into the popup's countdown, so
        // one label is enough for the store to update.
        store._starterPackTimerLabel = timer;
    }
    {
        // Takes the same place as the starter pack card, {0, 640} with size {1000, 250}, so the
        // two must not be active together.
        Card c = ProductCard(w, win, "BasicPackCard", {0, 640}, {1000, 250}, "BASIC PACK", "BasicPack",
                             {"<sprite=0> 2,500   <sprite=1> 50   ", "NoAds", "NO ADS"}, nullptr, style::kNeutral);
        c.buy.root->GetComponent<RectTransform>()->anchoredPosition = {330, -40};
        c.buy.root->GetComponent<RectTransform>()->SetSize({280, 100});
        c.body->transform()->Find("Amount")->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {-160, 0};
        OnClick(c.buy, buy(store.KEY_BASICPACK));
        cost(store.KEY_BASICPACK, c.price);
        store.basicPackCard = c.body->gameObject();
        // The starter card is the one that starts active; this one waits until the store swaps
        // them.
        c.body->gameObject()->SetActive(false);
    }
    // Row 2: ad removal, VIP and the second offer.
    {
        Card c = ProductCard(w, win, "NoAdsCard", {-340, 340}, {320, 320}, "NO ADS", "NoAds", {"+50 <sprite=1>"},
                             "close", style::kNeutral);
        OnClick(c.buy, buy(store.KEY_NOADS));
        cost(store.KEY_NOADS, c.price);
        // This card's active flag also decides whether the start screen shows its ad-removal
        // button, through FollowNoAds.
        store.noAdsButton = c.body->gameObject();
    }
    {
        Card c = ProductCard(w, win, "VipCard", {0, 340}, {320, 320}, "VIP", nullptr, {"", "Vip_CardLine", "NO ADS + SKINS"}, "star",
                             kVip);
        SubscriptionManager* v = &vip;
        // The VIP card's button goes to the subscription manager and does not buy directly. It
        // gets a fixed caption in place of a price, and the label made by BuyButton is switched
        // off below and never registered for a cost.
        Label(w, c.buy.root->transform(), "Price", "BECOME VIP", 34, {0, 6}, {260, 70}, "BecomeVip");
        c.price->gameObject()->SetActive(false);
        OnClick(c.buy, [v] {
            if (SubscriptionManager::instance == v) v->VIPButtonClicked();
        });
        vip._vipButtonOnCard = c.body->gameObject();
    }
    {
        Card c = ProductCard(w, win, "SecondOfferPackCard", {340, 340}, {320, 320}, "SPECIAL OFFER", "SpecialOffer",
                             {"<sprite=0> 1,000 + ", "Boosts", "BOOSTS"}, "plus", style::kAd);
        OnClick(c.buy, buy(store.KEY_SECONDOFFERPACK));
        cost(store.KEY_SECONDOFFERPACK, c.price);
        store.secondOfferPackCard = c.body->gameObject();
        // At y = 160 the timer is centred on the upper edge of the 320 high card, above the title.
        Text* timer = Label(w, c.body->transform(), "Timer", "", 26, {0, 160}, {300, 36}, nullptr, style::kInk);
        timer->outlineWidth = 0;
        store._secondOfferPackTimerLabel = timer;
        // The offer starts hidden; the store holds the card and its timer and activates it when
        // the offer runs.
        c.body->gameObject()->SetActive(false);
    }
    // Rows 3 and 4: gems and coins, small to big, with the discount tags.
    struct Pack {
        const char* name;
        // Points at the id held by the store. It is read while the rows are being built, and the
        // press handler takes its own copy.
        const std::string* id;
        const char* titleKey;
        const char* title;
        // The amount as printed. It is fixed text, so keep it equal to the count in
        // SetUpCatalogue: "12,000" here stands for 12000 there.
        const char* line;
        // Where to store the discount label that gets created, or null for a pack without a tag.
        // The small packs have none.
        Text** discount;
    };
    const Pack gems[] = {
        {"GemPackSmall", &store.KEY_GEMPACK_SMALL, "GemPack_Small", "HANDFUL OF GEMS", "50", nullptr},
        {"GemPackMid", &store.KEY_GEMPACK_MID, "GemPack_Mid", "BAG OF GEMS", "180", &store.gemPackMidDiscount},
        {"GemPackBig", &store.KEY_GEMPACK_BIG, "GemPack_Big", "CHEST OF GEMS", "400", &store.gemPackBigDiscount},
    };
    const Pack coins[] = {
        {"CoinPackSmall", &store.KEY_COINPACK_SMALL, "CoinPack_Small", "HANDFUL OF COINS", "1,000", nullptr},
        {"CoinPackMid", &store.KEY_COINPACK_MID, "CoinPack_Mid", "BAG OF COINS", "5,000", &store.coinPackMidDiscount},
        {"CoinPackBig", &store.KEY_COINPACK_BIG, "CoinPack_Big", "CHEST OF COINS", "12,000",
         &store.coinPackBigDiscount},
    };
    // Accepts exactly three packs, as the array size is part of the parameter type. Centres fall
    // at x = -340, 0 and 340, so cards 320 wide leave gaps of 20.
    auto row = [&](const Pack (&packs)[3], float y, const char* icon, Color accent) {
        for (int i = 0; i < 3; ++i) {
            const Pack& p = packs[i];
            Card c = ProductCard(w, win, p.name, {-340.f + 340.f * i, y}, {320, 320}, p.title, p.titleKey,
                                 {p.line}, icon, accent);
            OnClick(c.buy, buy(*p.id));
            cost(*p.id, c.price);
            if (p.discount) *p.discount = Discount(w, c.body->transform(), {320, 320});
        }
    };
    row(gems, 0, "gem", style::kGem);
    row(coins, -340, "coin", kGold);
    // Row 5: power-ups.
    {
        // The line has a word and a count but no lead, so ProductCard picks the suffix component
        // for it.
        Card c = ProductCard(w, win, "PowerupPackCard", {-340, -660}, {320, 260}, "POWER-UP PACK", "PowerupPack",
                             {"", "All", "ALL", " x3"}, nullptr, style::kPositive);
        OnClick(c.buy, buy(store.KEY_POWERUPPACK));
        cost(store.KEY_POWERUPPACK, c.price);
    }
    const struct {
        const char* name;
        const char* id;
        const char* title;
        const char* icon;
        const char* key;  // the power-up's word; the count follows it
    } singles[] = {{"ReviveCard", "sinkhole.powerup.revive", "REVIVE x3", "restart", "Revive"},
                   {"MagnetCard", "sinkhole.powerup.magnet", "MAGNET x3", "size", "Powerup_Magnet"},
                   {"TimerCard", "sinkhole.powerup.timer", "TIMER x3", "timer", "Powerup_Timer"},
                   {"SpeedCard", "sinkhole.powerup.speed", "SPEED x3", "power", "Powerup_Speed"}};
    // Four narrow cards fill the space right of the pack card, which ends at x = -180. Their
    // centres are -90, 75, 240 and 405; at 155 wide with a step of 165 that leaves gaps of 10. The
    // bound 4 must match the table above.
    for (int i = 0; i < 4; ++i) {
        Image* body = UiPanel(w, win, singles[i].name, {-90.f + 165.f * i, -660}, {155, 260}, ButtonSkin::Panel);
        // The built title already contains the count. The component is given the word's key and "
        // x3" separately, because the key covers the word alone.
        Label(w, body->transform(), "Title", singles[i].title, 24, {0, 100}, {150, 40}, nullptr, style::kPositive)
            ->gameObject()
            ->AddComponent<LocalizedText_TMP_Suffix>(singles[i].key, " x3");
        UiIcon(w, body->transform(), "Icon", singles[i].icon, {0, 30}, 80);
        ButtonParts b;
        Text* price = BuyButton(w, body->transform(), {0, -72}, {140, 80}, b, 24);
        OnClick(b, buy(singles[i].id));
        cost(singles[i].id, price);
    }
    ButtonParts restore = UiButton(w, win, "RestoreButton", ButtonSkin::Grey, {0, -870}, {560, 100});
    Label(w, restore.root->transform(), "Label", "RESTORE PURCHASES", 36, {0, 4}, {520, 80}, "RestorePurchases");
    OnClick(restore, [st] {
        if (IAPManager::instance == st) st->RestoreAllPurchases();
    });
    // Overlay set the layer before the window existed, so the cards and buttons are brought onto
    // it here.
    OnLayer(panel);
    return screen;
}

namespace {

// What MakeOfferPopup hands back for wiring. The caller attaches the presses and stores the panel,
// labels and close button in the manager.
struct OfferPopup {
    GameObject* panel = nullptr;
    Transform* body = nullptr;
    ButtonParts buy, close;
    Text* price = nullptr;
    // Stays null for a popup built without a countdown.
    Text* timer = nullptr;
};

// One line of an offer popup: its icon, its text as built, and the key of its word with the
// count that follows it (none: the text is a plain amount).
struct OfferLine {
    const char* icon;
    std::string text;
    const char* key = nullptr;
    std::string suffix{};
};

// Stacks the lines downwards from y = 290 in steps of 150, then puts the countdown below them.
// Three lines sit at 290, 140 and -10 and leave y at -160, so the caption goes to -150 and the
// timer to -205. The buy button stays at -420 whatever the count. A fifth line would be centred at
// -310 and reach down to -375, past the button's upper edge at -345.
OfferPopup MakeOfferPopup(World& w, Transform* canvas, const char* name, const char* title, const char* titleKey,
                          const std::vector<OfferLine>& lines, Color accent, bool timer) {
    OfferPopup o;
    o.panel = Overlay(w, canvas, name);
    Image* body = UiPanel(w, o.panel->transform(), "Popup", {0, 40}, {860, 1080}, ButtonSkin::Panel);
    o.body = body->transform();
    Image* ribbon = UiPlainImage(w, o.body, "Ribbon", accent, {0, 470}, {760, 130}, 40);
    ribbon->raycastTarget = false;
    Label(w, ribbon->transform(), "Title", title, 76, {0, 4}, {720, 110}, titleKey);
    float y = 290;
    for (const OfferLine& l : lines) {
        Image* line = UiPlainImage(w, o.body, "Line", kSoft, {0, y}, {700, 130}, 30);
        line->raycastTarget = false;
        if (l.icon) UiIcon(w, line->transform(), "Icon", l.icon, {-260, 0}, 100);
        // Words come from the language; amounts stay as they are.
        Text* t = Label(w, line->transform(), "Text", l.text, 56, {50, 4}, {520, 100}, nullptr, style::kInk);
        // The suffix may be empty, as for NO ADS, where the word stands alone.
        if (l.key) t->gameObject()->AddComponent<LocalizedText_TMP_Suffix>(l.key, l.suffix);
        t->outlineWidth = 0;
        y -= 150;
    }
    if (timer) {
        Label(w, o.body, "EndsIn", "OFFER ENDS IN", 36, {0, y + 10}, {600, 50}, "OfferEndsIn", style::kInk)
            ->outlineWidth = 0;
        o.timer = Label(w, o.body, "Timer", "", 52, {0, y - 45}, {600, 70}, nullptr, accent);
    }
    o.price = BuyButton(w, o.body, {0, -420}, {560, 150}, o.buy, 60);
    o.close = UiCloseButton(w, o.body, "CloseButton", {390, 500}, 110);
    // Starts inactive. The callers give this object to the store, which has to activate it before
    // the player can close the popup with it.
    o.close.root->SetActive(false);
    OnLayer(o.panel);
    return o;
}

}  // namespace

// The amounts are read from the store once, while building, so its bonus fields must be set
// beforehand; later changes to them do not reach these popups.
void BuildOfferPopups(World& w, Transform* canvas, IAPManager& store) {
    IAPManager* st = &store;
    // Turns a member function of the manager into a press handler, with the same check against the
    // live instance as for buying. The four close handlers differ just in the function passed.
    auto guard = [st](void (IAPManager::*fn)()) {
        return [st, fn] {
            if (IAPManager::instance == st) (st->*fn)();
        };
    };
    auto buy = [st](const std::string& id) {
        return [st, id] {
            if (IAPManager::instance == st) st->Buy(id);
        };
    };
    {
        OfferPopup o = MakeOfferPopup(w, canvas, "StarterPackPopup", "STARTER PACK", "StarterPack",
                                      {{"coin", Grouped(store.starterPackCoinsBonus)},
                                       {"gem", std::to_string(store.starterPackGemsBonus)},
                                       {"close", "NO ADS", "NoAds"}},
                                      kGold, true);
        OnClick(o.buy, buy(store.KEY_STARTERPACK));
        // Popup prices go into a list of their own, apart from the _costTexts list that the store
        // cards use.
        store._offerPopupCosts.push_back({store.KEY_STARTERPACK, o.price});
        // Its lines and its buy button pulse while it shows.
        auto* pulse = o.panel->AddComponent<StarterPackAnimation>();
        // Picks the lines by the name "Line" that MakeOfferPopup gives them. Renaming them there
        // would leave just the buy button pulsing.
        for (Transform* child : o.body->children())
            if (child->gameObject()->name() == "Line") pulse->_animatedElements.push_back(child);
        pulse->_animatedElements.push_back(o.buy.root->transform());
        OnClick(o.close, guard(&IAPManager::StarterPackCloseClicked));
        store._starterPackPaenl = o.panel;
        store._starterPackCloseButton = o.close.root;
        store._starterPackCosts = {o.price};
        // The popup's countdown follows the store card's.
        store._starterPackTimerLabel = store._starterPackTimerLabel ? store._starterPackTimerLabel : o.timer;
        // Copies the countdown text from the store card's label to the popup's. If no store screen
        // was built, the fallback above makes both pointers the same label; the texts are then
        // equal and nothing is written.
        struct Mirror : Behaviour {
            Text* from = nullptr;
            Text* to = nullptr;
            void Update() override {
                if (from && to && to->text() != from->text()) to->SetText(from->text());
            }
        };
        auto* m = o.panel->AddComponent<Mirror>();
        m->from = store._starterPackTimerLabel;
        m->to = o.timer;
    }
    {
        OfferPopup o = MakeOfferPopup(w, canvas, "BasicPackPopup", "BASIC PACK", "BasicPack",
                                      {{"coin", Grouped(store.basicPackCoinsBonus)},
                                       {"gem", std::to_string(store.basicPackGemsBonus)},
                                       {"close", "NO ADS", "NoAds"}},
                                      style::kNeutral, false);
        OnClick(o.buy, buy(store.KEY_BASICPACK));
        store._offerPopupCosts.push_back({store.KEY_BASICPACK, o.price});
        OnClick(o.close, guard(&IAPManager::BasicPackCloseClicked));
        store._basicPackPaenl = o.panel;
        store._basicPackCloseButton = o.close.root;
    }
    {
        // A reward of 3 gives "x3", so a line is built as "MAGNET x3" and its component gets the
        // suffix " x3". Both come from the same string and cannot disagree.
        std::string n = "x";
        n += std::to_string(store.powerupPackReward);
        OfferPopup o = MakeOfferPopup(w, canvas, "PowerupPackPopup", "POWER-UP PACK", "PowerupPack",
                                      {{"size", "MAGNET " + n, "Powerup_Magnet", " " + n},
                                       {"timer", "TIMER " + n, "Powerup_Timer", " " + n},
                                       {"power", "SPEED " + n, "Powerup_Speed", " " + n},
                                       {"restart", "REVIVE " + n, "Revive", " " + n}},
                                      style::kPositive, false);
        OnClick(o.buy, buy(store.KEY_POWERUPPACK));
        store._offerPopupCosts.push_back({store.KEY_POWERUPPACK, o.price});
        OnClick(o.close, guard(&IAPManager::PowerupPackCloseClicked));
        store._powerupPackPaenl = o.panel;
        store._powerupPackCloseButton = o.close.root;
    }
    {
        std::string n = "x";
        n += std::to_string(store.secondOfferPackPowerUpAmount);
        OfferPopup o = MakeOfferPopup(w, canvas, "SecondOfferPackPopup", "SPECIAL OFFER", "SpecialOffer",
                                      {{"coin", Grouped(store.secondOfferCoinsAmount)},
                                       {"size", "MAGNET " + n, "Powerup_Magnet", " " + n},
                                       {"timer", "TIMER " + n, "Powerup_Timer", " " + n},
                                       {"power", "SPEED " + n, "Powerup_Speed", " " + n}},
                                      style::kAd, true);
        OnClick(o.buy, buy(store.KEY_SECONDOFFERPACK));
        store._offerPopupCosts.push_back({store.KEY_SECONDOFFERPACK, o.price});
        OnClick(o.close, guard(&IAPManager::SecondOfferPackCloseClicked));
        store._secondOfferPackPanel = o.panel;
        store._secondOfferPackCloseButton = o.close.root;
        // This popup's timer has its own member, separate from the card's
        // _secondOfferPackTimerLabel, so no copying between labels is needed as it is for the
        // starter pack.
        store._secondOfferPanelTimerLabel = o.timer;
    }
}

// Builds two separate panels: the subscription offer, and the message shown after subscribing. For
// the second, the manager receives both the full-screen panel and the popup inside it.
void BuildVipScreens(World& w, Transform* canvas, SubscriptionManager& vip) {
    SubscriptionManager* v = &vip;
    auto guard = [v](void (SubscriptionManager::*fn)()) {
        return [v, fn] {
            if (SubscriptionManager::instance == v) (v->*fn)();
        };
    };
    GameObject* panel = Overlay(w, canvas, "VipPanel", Color(0.06f, 0.03f, 0.14f, 0.85f));
    Image* body = UiPanel(w, panel->transform(), "Popup", {0, 20}, {900, 1500}, ButtonSkin::Panel);
    Transform* b = body->transform();
    Image* crown = UiPlainImage(w, b, "Crown", kVip, {0, 640}, {260, 260}, 130);
    crown->raycastTarget = false;
    UiIcon(w, crown->transform(), "Star", "star", {0, 0}, 190);
    Label(w, b, "Title", "BECOME VIP", 88, {0, 440}, {820, 120}, "BecomeVip", kVip);
    // Taken from the manager's constant so that the perk text and the localized value show the
    // same number.
    const std::string gems = std::to_string(SubscriptionManager::kNewSubscriptionGems);
    const struct {
        const char* icon;
        const char* key;
        std::string text;
    } perks[] = {
        {"close", "Vip_NoAds", "No ads"},
        {"star", "Vip_Skins", "Exclusive VIP skins"},
        {"check", "Vip_DailyRewards", "VIP daily rewards"},
        {"gem", "Vip_Gems", "+" + gems + " <sprite=1> right away"},  // the gems a new subscription brings
    };
    float y = 270;
    // The four perks sit at y = 270, 130, -10 and -150. The last one ends at -210, which leaves
    // room for the cost text, whose box begins at -255. A fifth perk would run into it.
    for (const auto& perk : perks) {
        Image* line = UiPlainImage(w, b, "Perk", kSoft, {0, y}, {760, 120}, 30);
        line->raycastTarget = false;
        UiIcon(w, line->transform(), "Icon", perk.icon, {-300, 0}, 90);
        Text* t = Label(w, line->transform(), "Text", perk.text, 46, {60, 4}, {580, 90}, nullptr, style::kInk);
        // Each perk gets the gem count as its value, although of the English texts just the last
        // one mentions it.
        t->gameObject()->AddComponent<LocalizedText_TMP_Value>(perk.key, gems);
        t->outlineWidth = 0;
        t->alignment = HAlign::Left;
        y -= 140;
    }
    // Left empty here; the manager keeps the label and fills in the cost.
    vip._costInfo = Label(w, b, "CostInfo", "", 52, {0, -330}, {800, 150}, nullptr, style::kInk);
    vip._costInfo->outlineWidth = 0;
    ButtonParts subscribe = UiButton(w, b, "SubscribeButton", ButtonSkin::Yellow, {0, -490}, {620, 150});
    Label(w, subscribe.root->transform(), "Label", "SUBSCRIBE", 64, {0, 6}, {560, 110}, "Subscribe");
    // This builder is not given a store, so it keeps the address of the static instance pointer
    // and reads it on each press. A store created after this screen is therefore still found, and
    // a missing one makes the press do nothing.
    IAPManager** store = &IAPManager::instance;
    OnClick(subscribe, [store] {
        if (*store) (*store)->Buy((*store)->KEY_VIP);
    });
    ButtonParts restore = UiButton(w, b, "RestoreButton", ButtonSkin::Grey, {0, -620}, {460, 80});
    Label(w, restore.root->transform(), "Label", "RESTORE PURCHASES", 30, {0, 3}, {420, 60}, "RestorePurchases");
    // Goes through the subscription manager, whereas the store screen's restore button calls
    // IAPManager directly.
    OnClick(restore, guard(&SubscriptionManager::RestorePurchasesClicked));
    Text* terms = Label(w, b, "Terms", "Cancel anytime.", 26, {0, -700}, {800, 80}, "Vip_Terms",
                        Color(0.45f, 0.45f, 0.55f, 1));
    terms->outlineWidth = 0;
    terms->wrap = true;
    ButtonParts close = UiCloseButton(w, b, "CloseButton", {400, 700}, 110);
    // Hidden at first; the manager gets the button's object below and decides when the panel may
    // be closed.
    close.root->SetActive(false);
    OnClick(close, guard(&SubscriptionManager::VIPCloseClicked));
    vip._vipSubscriptionPanel = panel;
    vip.vipCloseButton = close.root;
    OnLayer(panel);

    GameObject* success = Overlay(w, canvas, "VipSuccessPanel", Color(0.06f, 0.03f, 0.14f, 0.85f));
    Image* sbody = UiPanel(w, success->transform(), "Popup", {0, 40}, {820, 760}, ButtonSkin::Panel);
    Image* scrown = UiPlainImage(w, sbody->transform(), "Crown", kVip, {0, 250}, {200, 200}, 100);
    scrown->raycastTarget = false;
    UiIcon(w, scrown->transform(), "Star", "star", {0, 0}, 150);
    Label(w, sbody->transform(), "Title", "YOU ARE VIP!", 80, {0, 70}, {760, 110}, "VipSuccess", kVip);
    // The manager keeps this label, so the period shown at first can be replaced.
    vip._vipValidity = Label(w, sbody->transform(), "Validity", "7 days", 52, {0, -40}, {600, 80}, nullptr,
                             style::kInk);
    vip._vipValidity->outlineWidth = 0;
    ButtonParts ok = UiButton(w, sbody->transform(), "OkButton", ButtonSkin::Green, {0, -230}, {420, 140});
    Label(w, ok.root->transform(), "Label", "OK", 64, {0, 6}, {380, 100}, "Ok");
    OnClick(ok, guard(&SubscriptionManager::CloseSuccessPanel));
    vip._vipSuccessPanel = success;
    vip._vipSuccessPopup = sbody->gameObject();
    OnLayer(success);
}

void BuildRatingPopup(World& w, Transform* canvas, RatingManager& rating) {
    GameObject* panel = Overlay(w, canvas, "RatingPanel");
    Image* body = UiPanel(w, panel->transform(), "Popup", {0, 60}, {860, 760}, ButtonSkin::Panel);
    Label(w, body->transform(), "Title", "ENJOYING THE GAME?", 60, {0, 290}, {800, 90}, "Rating_Title", kGold);
    // Five stars at x = -280 to 280 in steps of 140. They have no press handler, so the player
    // answers with the two buttons below.
    for (int i = 0; i < 5; ++i) UiIcon(w, body->transform(), "Star", "star", {-280.f + 140.f * i, 150}, 120);
    Text* text = Label(w, body->transform(), "Text", "Tell us what you think with a quick rating!", 42, {0, 10},
                       {760, 130}, "Rating_Text", style::kInk);
    text->outlineWidth = 0;
    text->wrap = true;
    ButtonParts rate = UiButton(w, body->transform(), "RateUsButton", ButtonSkin::Green, {0, -150}, {520, 140});
    Label(w, rate.root->transform(), "Label", "RATE US", 60, {0, 6}, {480, 100}, "RateUs");
    ButtonParts later = UiButton(w, body->transform(), "NoThanksButton", ButtonSkin::Grey, {0, -290}, {420, 100});
    Label(w, later.root->transform(), "Label", "NO THANKS", 40, {0, 4}, {380, 80}, "NoThanks");
    // Captures nothing and asks for the live RatingManager on each press. The `rating` parameter
    // serves just to receive the panel pointers, so the press reaches whichever manager is live at
    // that time.
    OnClick(rate, [] {
        if (RatingManager::instance) RatingManager::instance->RateUsClicked();
    });
    OnClick(later, [] {
        if (RatingManager::instance) RatingManager::instance->NoThanksClicked();
    });
    rating._ratingPanel = panel;
    rating._ratingPopup = body->gameObject();
    OnLayer(panel);
}

void BuildNoNetworkPopup(World& w, Transform* canvas, ConnectivityManager& connectivity) {
    GameObject* panel = Overlay(w, canvas, "NoNetworkPanel", Color(0.03f, 0.03f, 0.08f, 0.8f));
    Image* body = UiPanel(w, panel->transform(), "Popup", {0, 60}, {820, 720}, ButtonSkin::Panel);
    Image* badge = UiPlainImage(w, body->transform(), "Badge", Color(0.92f, 0.30f, 0.28f, 1), {0, 220}, {200, 200},
                                100);
    badge->raycastTarget = false;
    Label(w, badge->transform(), "Mark", "!", 150, {0, 6}, {200, 200});
    Label(w, body->transform(), "Title", "NO INTERNET", 76, {0, 50}, {760, 110}, "NoInternet",
          Color(0.92f, 0.30f, 0.28f, 1));
    Text* text = Label(w, body->transform(), "Text", "Please check your connection and try again.", 42, {0, -70},
                       {720, 130}, "NoInternet_Text", style::kInk);
    text->outlineWidth = 0;
    text->wrap = true;
    ButtonParts retry = UiButton(w, body->transform(), "ReconnectButton", ButtonSkin::Blue, {0, -240}, {520, 140});
    Label(w, retry.root->transform(), "Label", "RECONNECT", 58, {0, 6}, {480, 100}, "Reconnect");
    // Here the press is tied to this very manager through a handle, not to a static instance; once
    // it is destroyed, Get returns null and the press is ignored.
    Handle<ConnectivityManager> h = connectivity.handle<ConnectivityManager>();
    OnClick(retry, [h] {
        if (ConnectivityManager* c = h.Get()) c->ReconnectClicked();
    });
    connectivity._networkConnectivityPanel = panel;
    connectivity._networkConnectivityPopup = body->gameObject();
    OnLayer(panel);
}

// Needs the results of BuildStoreScreen: the screen to open and store.noAdsButton for the
// ad-removal button to follow. Its buttons stand in one column at y = -470, -660, -850 and -1040,
// so 170 high buttons with a step of 190 leave gaps of 20.
void BuildStartScreenButtons(World& w, Transform* startPanel, StoreScreen& screen, IAPManager& store,
                             SubscriptionManager& vip) {
    const Vec2 right{1, 1};  // the skin shops take the left side
    auto side = [&](const char* name, ButtonSkin skin, Vec2 pos, const char* icon, const char* text,
                    const char* key) {
        ButtonParts b = UiButton(w, startPanel, name, skin, pos, {170, 170}, right);
        UiIcon(w, b.root->transform(), "Icon", icon, {0, 22}, 96);
        Label(w, b.root->transform(), "Label", text, 30, {0, -56}, {170, 44}, key);
        // The layer is set on each button and not on the start panel, whose other contents keep
        // their own layers.
        OnLayer(b.root);
        return b;
    };
    Handle<StoreScreen> hs = screen.handle<StoreScreen>();
    ButtonParts storeButton = side("StoreButton", ButtonSkin::Green, {-110, -470}, "coin", "STORE", "Store");
    OnClick(storeButton, [hs] {
        if (StoreScreen* s = hs.Get()) s->IAPStoreOpened();
    });
    SubscriptionManager* v = &vip;
    ButtonParts vipButton = side("VipButton", ButtonSkin::Yellow, {-110, -660}, "star", "VIP", nullptr);
    OnClick(vipButton, [v] {
        if (SubscriptionManager::instance == v) v->VIPButtonClicked();
    });
    vip._vipButton = vipButton.root;
    IAPManager* st = &store;
    ButtonParts offer = side("StarterPackButton", ButtonSkin::Purple, {-110, -850}, "gem", "OFFER", "Offer");
    OnClick(offer, [st] {
        if (IAPManager::instance == st) st->StarterPackButtonClicked();
    });
    // The offer button goes with the pack's window.
    struct Follow : Behaviour {
        IAPManager* store = nullptr;
        GameObject* button = nullptr;
        void Update() override {
            if (store && button && IAPManager::instance == store) {
                // The product is looked up only once the store is ready. Until then the result is
                // empty, which counts as unavailable and keeps the offer button hidden.
                auto p = store->IsReady() ? store->Product(store->KEY_STARTERPACK) : std::nullopt;
                // Three conditions must hold together: the pack's window is open, the product is
                // known, and its purchase is not already active. Losing one of them hides the
                // button on the next update.
                const bool on = store->_isStarterPackAvailable && p && !p->purchaseActive;
                if (button->activeSelf() != on) button->SetActive(on);
            }
        }
    };
    // Attached to the start panel and not to the button, so that hiding the button does not switch
    // off the component that has to show it again.
    auto* f = startPanel->gameObject()->AddComponent<Follow>();
    f->store = st;
    f->button = offer.root;
    ButtonParts noAds = side("NoAdsButton", ButtonSkin::Blue, {-110, -1040}, "close", "NO ADS", "NoAds");
    const std::string id = store.KEY_NOADS;
    OnClick(noAds, [st, id] {
        if (IAPManager::instance == st) st->Buy(id);
    });
    // Hidden once ad removal is owned, like the store's own entry.
    struct FollowNoAds : Behaviour {
        GameObject* card = nullptr;
        GameObject* button = nullptr;
        void LateUpdate() override {
            // Compares the objects' own flags. The card's activeSelf stays true while the closed
            // store screen hides it, so the button does not vanish along with the screen.
            if (card && button && button->activeSelf() != card->activeSelf()) button->SetActive(card->activeSelf());
        }
    };
    auto* fn = startPanel->gameObject()->AddComponent<FollowNoAds>();
    // Read once, here. If the store screen has not been built, the pointer may be null, and the
    // button then keeps whatever state it has.
    fn->card = store.noAdsButton;
    fn->button = noAds.root;
}

}  // namespace sh::game
