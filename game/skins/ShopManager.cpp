/*
 * Loads the hole skin shop, changes ownership and the active skin, and drives the shop's screen.
 * Start merges the saved records with the catalogue, gives cards their record positions, settles
 * the active skin and draws a trial skin. A later unlock marks the record, saves, makes the skin
 * active and refreshes its card. Cards reach their records by index into shopSavedData, so that
 * list may grow but must not be reordered or cut while cards use it. activeItemIndex serves both
 * as a position in shopItems and as a catalogue index, so the two must keep the same order.
 */
#include "game/skins/ShopManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyHost.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/skins/CardEffects.h"
#include "game/skins/ShopItem.h"
#include "game/skins/ShopScreenMotion.h"
#include "game/skins/SkinEntitlements.h"
#include "game/ui/UiArt.h"

namespace sh::game {

ShopManager* ShopManager::instance = nullptr;

void ShopManager::Awake() {
    ClaimSceneInstance(instance, this);
}

void ShopManager::Start() {
    LoadShopData();
    PublishState();
}

void ShopManager::OnDestroy() {
    // Before a load shopSavedData is empty, and saving it would overwrite the player's skins.
    if (loaded_) SaveShopData();
    // The published readers hold a bare `this`, so they have to go before the object does.
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

void ShopManager::OnApplicationPause(bool paused) {
    if (paused && loaded_) SaveShopData();
}

ShopProgress ShopManager::Progress() const {
    ShopProgress p;
    // Without the callback the saved level stands in; without a gem manager the balance below
    // reads as 0.
    p.levelIndex = levelIndex ? levelIndex() : SaveManager::LoadInt("level", 0);
    p.unlockPlays = SaveManager::LoadInt(KEY_UNLOCK_PLAYS, 0);
    p.gems = gems ? gems->GetTotalCurrencyOwned() : 0;
    p.isVip = SkinEntitlements::IsVip();
    return p;
}

void ShopManager::LoadShopData() {
    if (_shopSetup) _shopSetup->SetActive(false);
    if (!catalogue) catalogue = LoadHoleSkinCatalogue();
    // Later loops use the cards unchecked, so null ones go first.
    std::erase(shopItems, nullptr);
    shopSavedData = {};
    if (SaveManager::KeyExists(KEY_SHOP_DATA))
        shopSavedData = ReadShopSavedData(SaveManager::LoadString(KEY_SHOP_DATA, ""), KEY_SHOP_DATA);
    std::vector<std::string> seen, reported;
    for (ShopItem* card : shopItems) {
        if (card->index < 0 || card->index >= static_cast<int>(catalogue->skins.size())) continue;
        const ShopItemData& shipped = catalogue->skins[card->index].shipped;
        CheckShopItemKey(shipped.UID, seen, reported);
        // An index and not a pointer, because the next merge may append and move the records.
        card->recordIndex = MergeShippedRecord(shopSavedData, shipped);
        card->_manager = this;
    }
    loaded_ = true;
    // Keeps CheckForVIP from calling SetActiveItem itself; the load does that once, further down.
    loading_ = true;
    SaveShopData();
    // A saved 40 with 30 cards becomes 29. The inner max holds the upper bound at 0 when there are
    // no cards, since clamp needs low <= high.
    activeItemIndex = std::clamp(SaveManager::LoadInt(KEY_ACTIVE_ITEM, 0), 0,
                                 std::max(0, static_cast<int>(shopItems.size()) - 1));
    // Runs before the active skin is applied, so a lapsed VIP skin has already given way to skin 0
    // when the listeners hear of it.
    CheckForVIP();
    if (!shopItems.empty()) SetActiveItem(shopItems[activeItemIndex], true);
    // The hole takes the loaded skin (its perks come with the level's start).
    for (auto& f : OnActiveSkinChanged)
        if (f) f(activeItemIndex);
    loading_ = false;
    InitRVSkin();
    if (newItemBadge) newItemBadge->SetActive(SaveManager::LoadInt(KEY_NEW_ITEM, 0) == 1);
    if (_rvCoinsButtonText) _rvCoinsButtonText->SetText("+ " + UiArt::Tag("gem") + std::to_string(_rvCoinsValue));
}

void ShopManager::SaveShopData() {
    SaveManager::SaveString(KEY_SHOP_DATA, ToJson(shopSavedData));
}

void ShopManager::RefreshCards() {
    for (ShopItem* card : shopItems) card->InitItem();
}

void ShopManager::SetActiveItem(ShopItem* item, bool isInit) {
    if (!item) return;
    activeItemIndex = item->index;
    SaveManager::SaveInt(KEY_ACTIVE_ITEM, activeItemIndex);
    for (ShopItem* card : shopItems) card->SetOutline(card == item);
    if (!isInit) {
        SaveShopData();
        for (auto& f : OnActiveSkinChanged)
            if (f) f(activeItemIndex);
    }
    InitPlayerSkin();
}

void ShopManager::InitPlayerSkin() {
    if (!previewImage || activeItemIndex >= static_cast<int>(shopItems.size())) return;
    if (SpriteRef s = UiArt::LoadImage(FetchSkinIcon(activeItemIndex), renderer)) previewImage->sprite = s;
}

bool ShopManager::IsSkinUnlocked(int index) const {
    if (index < 0 || index >= static_cast<int>(shopItems.size())) return false;
    const ShopItem* card = shopItems[index];
    // VIP access counts here without touching isUnlocked, so it ends with the VIP status.
    return IsOwnedFor(card->data(), card->isUnlockedForVIP, SkinEntitlements::IsVip());
}

void ShopManager::UnlockSkinAsReward(int index) {
    if (index < 0 || index >= static_cast<int>(shopItems.size())) return;
    ShopItem* card = shopItems[index];
    card->data().isUnlocked = true;
    SaveShopData();
    SetActiveItem(card);
    card->InitItem();
}

const std::string& ShopManager::FetchSkinIcon(int index) const {
    // The result is a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->skins.size())) return none;
    return catalogue->skins[index].icon;
}

SkinPerks ShopManager::FetchActiveSkinPerks() const {
    if (activeItemIndex < 0 || activeItemIndex >= static_cast<int>(shopItems.size())) return {};
    return shopItems[activeItemIndex]->skinPerks;
}

ShopItem* ShopManager::FetchPlaysUnlockableSkin() const {
    ShopItem* best = nullptr;
    for (ShopItem* card : shopItems) {
        const ShopItemData& d = card->data();
        if (d.itemType != ShopItemType::PlaysUnlockable || d.isUnlocked) continue;
        // The strict comparison lets the earlier card win a tie: needs of 30, 10 and 10 give the
        // second card.
        if (!best || d.playsToUnlock < best->data().playsToUnlock) best = card;
    }
    return best;
}

void ShopManager::TrialSkinClaimed() {
    if (!rvSkinItem) return;
    rvSkinItem->data().isUnlocked = true;
    SaveShopData();
    SetActiveItem(rvSkinItem);
    rvSkinItem->InitItem();
    // Comes last because it clears rvSkinItem, which the lines above still use; the claimed skin
    // is unlocked by now and drops out of the draw.
    InitRVSkin();
}

void ShopManager::InitRVSkin() {
    // Reset first, so a draw without candidates leaves -1 and null, which mean no trial.
    trialSkinIndex = -1;
    rvSkinItem = nullptr;
    const bool vip = SkinEntitlements::IsVip();
    std::vector<ShopItem*> candidates;
    for (ShopItem* card : shopItems) {
        const ShopItemData& d = card->data();
        // Level and plays skins are left out: ApplyDerivedOwnership recomputes their flag from
        // progress, so an unlock stored by a trial would not hold.
        if (d.itemType != ShopItemType::CurrencyUnlockable && d.itemType != ShopItemType::RvUnlockable) continue;
        if (d.isUnlocked || (vip && card->isUnlockedForVIP)) continue;
        candidates.push_back(card);
    }
    if (candidates.empty()) return;
    rvSkinItem = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
    trialSkinIndex = rvSkinItem->index;
    if (trialImage)
        if (SpriteRef s = UiArt::LoadImage(FetchSkinIcon(trialSkinIndex), renderer)) trialImage->sprite = s;
}

void ShopManager::OnCardUnlocked(ShopItem* item) {
    SaveShopData();
    if (confetti && item->cardTransform) confetti->Burst(item->cardTransform);
    PopCard(item->cardTransform);
    // Noted before the listeners run, since one of them could draw a new trial.
    const bool wasTrial = item == rvSkinItem;
    SetActiveItem(item);
    item->InitItem();
    for (auto& f : OnSkinOwned)
        if (f) f(item->index);
    // A trial that was not the skin just bought stays as it is; with none at hand another draw is
    // tried.
    if (wasTrial || trialSkinIndex == -1) InitRVSkin();
}

// A skin lent by VIP is given up when VIP has ended, while one whose record is unlocked stays. The
// cards are refreshed either way, so gaining VIP shows too.
void ShopManager::CheckForVIP() {
    if (!SkinEntitlements::IsVip() && activeItemIndex < static_cast<int>(shopItems.size())) {
        const ShopItem* active = shopItems[activeItemIndex];
        if (active->isUnlockedForVIP && !active->data().isUnlocked) {
            activeItemIndex = 0;
            SaveManager::SaveInt(KEY_ACTIVE_ITEM, 0);
            // Outside loading the hole changes back at once.
            if (!loading_ && !shopItems.empty()) SetActiveItem(shopItems[0]);
        }
    }
    RefreshCards();
}

void ShopManager::EnableNewItemBadge() {
    SaveManager::SaveInt(KEY_NEW_ITEM, 1);
    SetActive(newItemBadge, true);
}

void ShopManager::OpenShop() {
    if (open_) return;
    open_ = true;
    SetActive(_shopSetup, true);
    SetActive(newItemBadge, false);
    SaveManager::SaveInt(KEY_NEW_ITEM, 0);
    SetActive(_shopButton, false);
    SetActive(_touchBlocker, true);
    SetActive(_shopPanel, true);
    RefreshCards();
    // Forces the switch below to run even when the tab is the one left open last time.
    _isFirstOpen = true;
    const int tab = activeItemIndex < static_cast<int>(shopItems.size()) ? shopItems[activeItemIndex]->tabIndex : 0;
    SwitchShopTab(tab);
    for (CanvasGroup* g : overlayCanvas) FadeOverlay(g, 0, true);
    FadeOverlay(weaponShopCanvas, 0, true);
    FadeShopIn(_canvasGroup, _touchBlocker);
    AdsAnalyticsService::Instance().RewardedAdSuggested("Shop_EarnDiamonds");
    Log::Info("Hole skin shop opened");
}

void ShopManager::CloseShop() {
    if (!open_) return;
    open_ = false;
    // Covers the screen during the fade; `done` takes it away again.
    SetActive(_touchBlocker, true);
    for (CanvasGroup* g : overlayCanvas) FadeOverlay(g, 1, false);
    if (!weaponShopAllowed || weaponShopAllowed()) FadeOverlay(weaponShopCanvas, 1, false);
    // The shop may be destroyed before the fade ends, so the callback goes through a handle that
    // can come back null.
    Handle<ShopManager> self = handle<ShopManager>();
    auto done = [self] {
        ShopManager* m = self.Get();
        if (!m) return;
        SetActive(m->_shopPanel, false);
        SetActive(m->_touchBlocker, false);
        SetActive(m->_shopSetup, false);
        SetActive(m->_shopButton, true);
    };
    FadeShopOut(_canvasGroup, done);
}

void ShopManager::SwitchShopTab(int tabIndex) {
    if (tabIndex == _activeTab && !_isFirstOpen) return;
    _isFirstOpen = false;
    _activeTab = tabIndex;
    for (size_t t = 0; t < content.size(); ++t) {
        const bool on = static_cast<int>(t) == tabIndex;
        SetActive(content[t], on);
        if (t < tabCovers.size()) SetActive(tabCovers[t], on);
    }
    if (tabIndex >= 0 && tabIndex < static_cast<int>(contentCards.size())) {
        int n = 0;
        for (ShopItem* card : contentCards[tabIndex]) {
            if (!card->cardTransform) continue;
            // A pop-in still running from a quick tab change would fight the new one over the
            // scale.
            motion::DOKill(card->cardTransform);
            card->cardTransform->SetLocalScale(Vec3::Zero());
            // n counts cards that have a transform, so the delays have no gaps: 0, 0.05 and 0.10 s
            // for the first three, the third finishing at 0.25 s.
            motion::DOScale(card->cardTransform, 1.0f, 0.15f).SetDelay(0.05f * n++).SetEase(Ease::OutBack);
        }
    }
    if (OnTabSwitched && tabIndex >= 0 && tabIndex < static_cast<int>(content.size())) OnTabSwitched(content[tabIndex]);
    if (_shopBg && tabIndex >= 0 && tabIndex < static_cast<int>(_rarityBasedColors.size()))
        _shopBg->color = _rarityBasedColors[tabIndex];
}

void ShopManager::GrantRVCoins() {
    Handle<ShopManager> self = handle<ShopManager>();
    EconomyHost::Current().ShowRV(
        [self] {
            ShopManager* m = self.Get();
            if (!m) return;
            if (m->gems) m->gems->SpawnCoins2D({0, -500, 0}, m->_rvCoinsValue);
            AdsAnalyticsService& s = AdsAnalyticsService::Instance();
            s.ResourceEvent(ResourceFlow::Source, "Diamonds", static_cast<float>(m->_rvCoinsValue), "Shop", "RV");
            // The button still offers an ad, so the suggestion is reported anew after a payout.
            s.RewardedAdSuggested("Shop_EarnDiamonds");
        },
        "Shop_EarnDiamonds");
}

void ShopManager::PublishState() {
    StateDump::Publish(this, "holeSkin", [this] {
        const bool known = catalogue && activeItemIndex >= 0 && activeItemIndex < int(catalogue->skins.size());
        return StateDump::Value(known ? catalogue->skins[activeItemIndex].uid : std::string());
    });
    StateDump::Publish(this, "holeSkinsOwned", [this] {
        // Lists stored ownership alone; cards open through VIP are not included.
        std::vector<int64_t> owned;
        for (ShopItem* card : shopItems)
            if (card->data().isUnlocked) owned.push_back(card->index);
        return StateDump::Value(owned);
    });
    StateDump::Publish(this, "holeSkinShopOpen", [this] { return StateDump::Value(open_); });
    StateDump::Publish(this, "holeSkinProgress", [this] {
        // Percent toward each ad card, in shop order (the end screen's figure).
        std::vector<int64_t> out;
        for (ShopItem* card : shopItems)
            if (card->data().itemType == ShopItemType::RvUnlockable)
                out.push_back(card->FetchCompletionPercent(Progress().levelIndex));
        return StateDump::Value(out);
    });
}

}  // namespace sh::game
