/*
 * Builds the calendar button, its badge and the popup with its day items, then hands the finished
 * pieces to a DailyRewardsHandler. BuildDay makes one item, and BuildDailyRewards places up to
 * seven of them, wires the taps and fills the handler's fields. Clicks go through handles that are
 * resolved at tap time. Objects that depend on the claim state start hidden or locked, and the
 * handler's first check decides which of them appear. The wallets, skin callbacks and start screen
 * rule are left for the caller to connect.
 */
#include "game/dailyrewards/DailyRewardsBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameLayers.h"
#include "game/dailyrewards/DailyRewardItem.h"
#include "game/dailyrewards/DailyRewardsHandler.h"
#include "game/services/LanguageChangeListener.h"
#include "game/services/LocalizationManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

constexpr Color kBadge{0.95f, 0.25f, 0.30f, 1};

// Decorative text that does not take taps. With a key the text also gets a LocalizedText_TMP;
// without one it stays as passed in.
Text* Label(World& w, Transform* parent, const char* name, const std::string& text, float size, Vec2 pos, Vec2 box,
            const char* key = nullptr, Color color = Color(1, 1, 1, 1)) {
    Text* t = UiFittedLabel(w, parent, name, text, size, pos, box);
    t->color = color;
    t->raycastTarget = false;
    if (key) t->gameObject()->AddComponent<LocalizedText_TMP>(key);
    return t;
}

// "DAY {0}" in the current language, for day `n`.
std::string DayText(int n) {
    std::string format =
        LocalizationManager::Instance ? LocalizationManager::Instance->GetTextInCurrentLanguage("Day") : "";
    if (format.empty()) format = "DAY {0}";
    // A translation without the placeholder is shown as it stands, with no number.
    if (const size_t at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, std::to_string(n));
    return format;
}

DailyRewardItem* BuildDay(World& w, Transform* parent, DailyRewardsHandler* handler, int day, Vec2 at, Vec2 size,
                          const DailyGift& g) {
    ButtonParts b = UiButton(w, parent, "Day_" + std::to_string(day), ButtonSkin::Grey, at, size);
    Transform* t = b.root->transform();
    Image* inactive = UiPanel(w, t, "Inactive", {0, 0}, size, ButtonSkin::Blue);
    // This layer has the full size of the button, so it must not be a ray cast target or it would
    // catch the tap meant for the button.
    inactive->raycastTarget = false;
    Image* active = UiPanel(w, t, "Active", {0, 0}, size, ButtonSkin::Yellow);
    active->raycastTarget = false;
    active->gameObject()->SetActive(false);
    Text* title = Label(w, t, "Day", DayText(day), 40, {0, size.y * 0.5f - 44}, {size.x - 30, 56});
    // The caption contains a number, so it is rebuilt through DayText on a language change instead
    // of being tied to a key as in Label.
    title->gameObject()->AddComponent<LanguageChangeListener>([title, day] { title->SetText(DayText(day)); });
    Image* icon = UiIcon(w, t, "Icon", "coin", {0, 4}, 100);
    icon->raycastTarget = false;
    Text* amount = Label(w, t, "Amount", "+0", 50, {0, -size.y * 0.5f + 50}, {size.x - 30, 64});
    // Today's marks: the "claim" tag (only while the gift waits) and the star of the day.
    GameObject* highlight = UiRect(w, t, "Today", {0, 0}, size);
    // Has to remain the first child: _activeImage relies on that position to show the tag only
    // while the gift is claimable, so the star is built after it.
    Image* claimTag = UiPlainImage(w, highlight->transform(), "ClaimTag", style::kPositive,
                                   {0, -size.y * 0.5f - 4}, {170, 54}, 27);
    claimTag->raycastTarget = false;
    Label(w, claimTag->transform(), "Label", "CLAIM", 34, {0, 2}, {160, 48}, "Claim");
    UiIcon(w, highlight->transform(), "Star", "star", {size.x * 0.5f - 26, size.y * 0.5f - 26}, 66)->raycastTarget =
        false;
    highlight->SetActive(false);
    // Claimed: the gift greys under a big tick.
    GameObject* tick = UiRect(w, t, "Tick", {0, 0}, size);
    Image* grey = UiPlainImage(w, tick->transform(), "Grey", Color(0.10f, 0.08f, 0.16f, 0.45f), {0, 0},
                               {size.x - 8, size.y - 12}, 30);
    grey->raycastTarget = false;
    UiIcon(w, tick->transform(), "Check", "check", {0, 4}, 120)->raycastTarget = false;
    tick->SetActive(false);

    auto* item = b.root->AddComponent<DailyRewardItem>();
    item->handler = handler;
    item->sceneRewardData = item->rewardData = g.gift;
    item->_alternateRewardData = g.alternate;
    item->_activeBg = active->gameObject();
    item->_inactiveBg = inactive->gameObject();
    item->icon = icon;
    item->_amountText = amount;
    item->_activeImage = highlight;
    item->_tick = tick;
    item->buttonAnimator = b.animator;
    // Locked until the handler's Draw finds this day claimable.
    item->ToggleRewardInteractability(false);
    b.root->AddComponent<LanguageChangeListener>([item] { item->UpdateLocalizationText(); });
    b.animator->_onClickEvents.AddListener([h = item->handle<DailyRewardItem>()] {
        if (DailyRewardItem* i = h.Get()) i->RewardClicked();
    });
    return item;
}

}  // namespace

// For a skin the second value is its index, not a quantity, so {Skin, 9} is one skin and its
// alternate is 25 gems. The other days repeat their gift because GiftShown swaps skins only.
std::vector<DailyGift> DailyGifts() {
    // The seventh day's skin is Galaxy (index 9 of content/skins/holeSkins.json).
    return {
        {{RewardType::Coins, 100}, {RewardType::Coins, 100}}, {{RewardType::Coins, 200}, {RewardType::Coins, 200}},
        {{RewardType::Gems, 5}, {RewardType::Gems, 5}},       {{RewardType::Coins, 400}, {RewardType::Coins, 400}},
        {{RewardType::Gems, 10}, {RewardType::Gems, 10}},     {{RewardType::Coins, 800}, {RewardType::Coins, 800}},
        {{RewardType::Skin, 9}, {RewardType::Gems, 25}},
    };
}

DailyRewardsHandler* BuildDailyRewards(World& w, Transform* canvas, Transform* startPanel, Vec2 buttonAt,
                                       const std::vector<DailyGift>& gifts) {
    // Sits on an object of its own, outside the panel, so hiding the panel does not deactivate the
    // handler that must reopen it.
    auto* handler = w.Create("DailyRewardsHandler")->AddComponent<DailyRewardsHandler>();
    Handle<DailyRewardsHandler> h = handler->handle<DailyRewardsHandler>();
    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);

    ButtonParts button = UiButton(w, startPanel, "DailyRewardsButton", ButtonSkin::Blue, buttonAt, {170, 170}, {1, 1});
    // Two words on two lines: on one line the label shrank to half its size.
    UiIcon(w, button.root->transform(), "Icon", "gift", {0, 40}, 80)->raycastTarget = false;
    Label(w, button.root->transform(), "Label", "DAILY REWARDS", 28, {0, -38}, {166, 80}, "DailyRewards")->wrap = true;
    Image* alert = UiPlainImage(w, button.root->transform(), "NewRewardAlert", kBadge, {66, 66}, {56, 56}, 28);
    alert->raycastTarget = false;
    Label(w, alert->transform(), "Mark", "!", 40, {0, 2}, {50, 50});
    alert->gameObject()->SetActive(false);
    button.animator->_onClickEvents.AddListener([h] {
        if (DailyRewardsHandler* d = h.Get()) d->OnOpenRewardPanelButtonClicked();
    });
    // Runs after the icon, label and badge are attached so the whole tree gets the layer. A
    // negative index leaves the layers as they were.
    if (layer >= 0) SetLayerInTree(button.root, layer);

    GameObject* panel = UiRect(w, canvas, "DailyRewardsPanel", {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    Image* dim = UiPlainImage(w, panel->transform(), "Dim", style::kDim, {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();
    Image* card = UiPanel(w, panel->transform(), "Popup", {0, -20}, {960, 1420}, ButtonSkin::Panel);
    Transform* c = card->transform();
    Label(w, c, "Title", "DAILY REWARDS", 80, {0, 610}, {760, 110}, "DailyRewards", style::kCoin);
    GameObject* days = UiRect(w, c, "Days", {0, 20}, {900, 1000});
    // The layout has seven places; further gifts get no item, and the handler takes its row length
    // from the items made.
    for (size_t i = 0; i < gifts.size() && i < 7; ++i) {
        const int n = static_cast<int>(i);
        const bool last = n == 6;
        // Columns lie at -290, 0 and 290 and rows at 340 and 0: day 5 has n = 4, so the middle
        // column and the second row give {0, 0}. Day 7 takes the wide place below.
        const Vec2 at = last ? Vec2{0, -360} : Vec2{-290.0f + 290.0f * static_cast<float>(n % 3), n < 3 ? 340.0f : 0.0f};
        const Vec2 size = last ? Vec2{840, 280} : Vec2{260, 300};
        handler->_rewardItems.push_back(BuildDay(w, days->transform(), handler, n + 1, at, size, gifts[i]));
    }
    ButtonParts claim = UiButton(w, c, "ClaimButton", ButtonSkin::Green, {0, -590}, {460, 140});
    Label(w, claim.root->transform(), "Label", "CLAIM", 64, {0, 6}, {420, 100}, "Claim");
    claim.animator->_onClickEvents.AddListener([h] {
        if (DailyRewardsHandler* d = h.Get()) d->ClaimRewardClicked();
    });
    // Shares the claim button's place; CheckToShow never sets the caption and a claimable gift
    // together, so a drawn row shows only one of the two.
    Text* claimed = Label(w, c, "ClaimedText", "COME BACK TOMORROW!", 50, {0, -590}, {820, 90}, "DailyRewards_Claimed",
                          style::kNeutral);
    claimed->gameObject()->SetActive(false);
    ButtonParts close = UiCloseButton(w, c, "CloseButton", {420, 650}, 110);
    close.animator->_onClickEvents.AddListener([h] {
        // The handler's method toggles, so without the open test a tap arriving after the panel
        // closed would open it again.
        if (DailyRewardsHandler* d = h.Get(); d && d->IsPanelOpen()) d->OnOpenRewardPanelButtonClicked();
    });
    if (layer >= 0) SetLayerInTree(panel, layer);
    panel->SetActive(false);

    // Coins stay first because entry 0 is the fallback picture. Skins have no entry, as
    // FetchRewardSprite asks skinIcon for them.
    handler->rewardIcons = {{RewardType::Coins, UiArt::Get("coin")},
                            {RewardType::Gems, UiArt::Get("gem")},
                            {RewardType::MagnetPowerUp, UiArt::Get("magnet")},
                            {RewardType::TimerPowerUp, UiArt::Get("timer")}};
    handler->_newRewardAlert = alert->gameObject();
    handler->_claimedText = claimed->gameObject();
    handler->_claimRewardButton = claim.root;
    handler->_claimRewardButtonAnimator = claim.animator;
    handler->_rewardsPanel = panel;
    handler->_rewardsCard = c;
    handler->_openButton = button.root;
    return handler;
}

}  // namespace sh::game
