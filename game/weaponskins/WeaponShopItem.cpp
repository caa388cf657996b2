/*
 * Runs one weapon skin card: it shows the card's state and carries out a click on it. Both start
 * from the saved record, which data() finds through the card's set and the shop, and from the
 * shop's current progress. InitItem turns these into a banner and an outline, while ItemClicked
 * turns them into one action: select, watch an ad, buy, or refuse with a shake. The set must be
 * linked and recordIndex valid before a card shows anything meaningful.
 */
#include "game/weaponskins/WeaponShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/CurrencyRVPopup.h"
#include "game/economy/EconomyHost.h"
#include "game/skins/CardEffects.h"
#include "game/skins/ShopItem.h"
#include "game/weaponskins/WeaponSkinSet.h"
#include "game/weaponskins/WeaponsShop.h"
#include "game/ui/UiArt.h"

namespace sh::game {

namespace {
std::string GemTag() {
    std::string tag = UiArt::Tag("gem");
    // Stands in when the art supplies no tag, so the price text still carries a sprite tag.
    return tag.empty() ? "<sprite=1>" : tag;
}
void ShowBanner(const CardBanner& b, bool on, const std::string& text) {
    if (!b.root) return;
    b.root->SetActive(on);
    if (on && b.text) b.text->SetText(text);
}
WeaponsShop* Shop(const WeaponShopItem* card) {
    return card->_manager ? card->_manager->_manager : nullptr;
}
}  // namespace

ShopItemData& WeaponShopItem::data() {
    // Returned when there is no shop or the index is out of range, so callers always get a usable
    // reference. It is shared by all cards in that state. A real result points into shopItems and
    // must not be kept across a resize of that vector.
    static ShopItemData none;
    WeaponsShop* shop = Shop(this);
    if (!shop || recordIndex < 0 || recordIndex >= static_cast<int>(shop->_shopSavedData.shopItems.size()))
        return none;
    return shop->_shopSavedData.shopItems[recordIndex];
}

const ShopItemData& WeaponShopItem::data() const {
    return const_cast<WeaponShopItem*>(this)->data();
}

bool WeaponShopItem::IsOwnedForPlayer() const {
    WeaponsShop* shop = Shop(this);
    return IsOwnedFor(data(), isUnlockedForVIP, shop && shop->Progress().isVip);
}

void WeaponShopItem::InitItem(WeaponSkinSet* set) {
    _manager = set;
    WeaponsShop* shop = Shop(this);
    if (!shop) return;
    ShopItemData& d = data();
    const ShopProgress p = shop->Progress();
    // Comes before BannerFor, because it takes the record by itself and the banner is then chosen
    // from the result.
    ApplyDerivedOwnership(d, p);
    Banner banner = BannerFor(d, p, false, isUnlockedForVIP, GemTag(), LocalizedBannerWords());
    // Changes only what is shown; the record keeps its ad type. ItemClicked therefore applies the
    // temporary price again on its own.
    if (_isTemporarilyGemBased && banner.kind == BannerKind::Rv)
        banner = {BannerKind::Currency, GemTag() + " " + std::to_string(kTemporaryGemPrice)};
    // All three are set on each call, so a banner left from an earlier state is switched off and
    // at most one stays visible.
    ShowBanner(_banner_levelUnlockable, banner.kind == BannerKind::Level, banner.text);
    ShowBanner(_banner_currencyUnlockable, banner.kind == BannerKind::Currency, banner.text);
    ShowBanner(_banner_rvUnlockable, banner.kind == BannerKind::Rv, banner.text);
    if (activeOutline) activeOutline->SetActive(set->_isUnlocked && set->activeItemIndex == index);
}

void WeaponShopItem::ItemClicked() {
    WeaponsShop* shop = Shop(this);
    if (!shop || !_manager) return;
    ShopItemData& d = data();
    const ShopProgress p = shop->Progress();
    // -1 is passed when the card has no temporary gem price.
    const ClickAction action =
        DecideClick(d, IsOwnedForPlayer(), p, false, _isTemporarilyGemBased ? kTemporaryGemPrice : -1);
    switch (action) {
        case ClickAction::Select:
            _manager->SetActiveItem(this);
            return;
        case ClickAction::WatchAd: {
            // The ad reports back later through the callback, so the card is held by a handle and
            // looked up again then.
            Handle<WeaponShopItem> self = handle<WeaponShopItem>();
            EconomyHost::Current().ShowRV(
                [self] {
                    if (WeaponShopItem* card = self.Get()) card->OnAdWatched();
                },
                "ShopSkin_" + gameObject()->name());
            return;
        }
        case ClickAction::Buy: {
            // The temporary price replaces unlockCost only for an ad-unlocked item. A card with
            // the flag but another item type still pays its own cost.
            const int64_t price = _isTemporarilyGemBased && d.itemType == ShopItemType::RvUnlockable
                                      ? kTemporaryGemPrice
                                      : d.unlockCost;
            // Saved as owned before the gems are taken (see the hole skin card).
            d.isUnlocked = true;
            _manager->ShowUnlock(this);
            if (shop->gems) shop->gems->UpdateCurrency(-price, true, false, false);
            AdsAnalyticsService::Instance().ResourceEvent(ResourceFlow::Sink, "Diamonds", static_cast<float>(price),
                                                          "Shop", "Skin");
            Log::Info("Weapon skin \"", d.UID, "\" bought for ", price, " gems");
            return;
        }
        case ClickAction::NotEnoughGems:
            if (shop->gemsOffer) shop->gemsOffer->EnableRVPopup("Weapons");
            ShakeCard(cardTransform);
            return;
        case ClickAction::Locked:
            ShakeCard(cardTransform);
            return;
    }
}

void WeaponShopItem::OnAdWatched() {
    WeaponsShop* shop = Shop(this);
    if (!shop || !_manager) return;
    // True means this ad completed the unlock. Otherwise the new count is saved here and the card
    // redrawn, so progress through several ads is kept.
    if (CountWatchedAd(data())) {
        Log::Info("Weapon skin \"", data().UID, "\" unlocked by ads");
        _manager->ShowUnlock(this);
        return;
    }
    shop->SaveShopData();
    InitItem(_manager);
}

int WeaponShopItem::FetchCompletionPercent(int level) const {
    WeaponsShop* shop = Shop(this);
    // The game:: prefix is needed: inside the class the plain name finds this method and hides the
    // free function. Without a shop the play count is taken as 0.
    return game::FetchCompletionPercent(data(), level, shop ? shop->Progress().unlockPlays : 0);
}

int WeaponShopItem::FetchIncrementPercent() const {
    return game::FetchIncrementPercent(data());
}

}  // namespace sh::game
