/*
 * Runs one card of the shop: it shows the state of the saved record and turns a tap into
 * selecting, buying, watching an ad or a refusal shake. InitItem first settles ownership and the
 * ad offer, then draws banners, perk words, greyness and outline from the result. ItemClicked
 * relies on the ad flag InitItem leaves behind, so InitItem has to run before taps and again when
 * the record or progress changes. The record itself stays in the manager's shopSavedData, reached
 * through recordIndex.
 */
#include "game/skins/ShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/CurrencyRVPopup.h"
#include "game/economy/EconomyHost.h"
#include "game/services/LocalizationManager.h"
#include "game/skins/CardEffects.h"
#include "game/skins/ShopManager.h"
#include "game/skins/ShopRules.h"
#include "game/ui/UiArt.h"

namespace sh::game {

namespace {

std::string GemTag() {
    std::string tag = UiArt::Tag("gem");
    return tag.empty() ? "<sprite=1>" : tag;
}

// Text is set only when the banner is shown, so a hidden one keeps its old words. A banner without
// a root is skipped.
void ShowBanner(const CardBanner& b, bool on, const std::string& text) {
    if (!b.root) return;
    b.root->SetActive(on);
    if (on && b.text) b.text->SetText(text);
}

// Uses the fallback both when there is no localization manager and when the key has no text.
std::string Localized(const char* key, const char* fallback) {
    if (LocalizationManager::Instance) {
        std::string text = LocalizationManager::Instance->GetTextInCurrentLanguage(key);
        if (!text.empty()) return text;
    }
    return fallback;
}

}  // namespace

// The default words in BannerWords double as the fallbacks for missing translations.
BannerWords LocalizedBannerWords() {
    BannerWords words;
    words.level = Localized("Lvl", words.level.c_str());
    words.onePlay = Localized("PlaysLeft_One", words.onePlay.c_str());
    words.plays = Localized("PlaysLeft_Many", words.plays.c_str());
    return words;
}

namespace {

// One shared record for cards without a valid one, so data() can return a reference in every case.
// It isn't part of the shop's saved list.
ShopItemData& Fallback() {
    static ShopItemData none;
    return none;
}

}  // namespace

// The record is looked up anew on each call because it lives in a vector; a reference kept across
// a change to that list could dangle.
ShopItemData& ShopItem::data() {
    if (!_manager || recordIndex < 0 || recordIndex >= static_cast<int>(_manager->shopSavedData.shopItems.size()))
        return Fallback();
    return _manager->shopSavedData.shopItems[recordIndex];
}

const ShopItemData& ShopItem::data() const {
    return const_cast<ShopItem*>(this)->data();
}

void ShopItem::InitItem() {
    if (!_manager) return;
    ShopItemData& d = data();
    const ShopProgress p = _manager->Progress();
    // Ownership is settled first, since the banner, the grey picture and the owned tag all read
    // it.
    ApplyDerivedOwnership(d, p);
    // A hacker skin may be offered for ads instead of gems while the test setting says so.
    _isTemporarilyRVBased = false;
    if (d.itemType == ShopItemType::CurrencyUnlockable && _canBeRVBased && ABTest::Current().hole_hacker_skins_rv_based) {
        _isTemporarilyRVBased = true;
        d.RVsNeededToUnlock = ABTest::Current().hole_hacker_skins_rvs_required;
        // Catches a requirement that was lowered after ads were watched: with 3 watched, a change
        // from 5 to 3 unlocks the skin here. The > 0 test keeps a setting of 0 from giving it
        // away.
        if (!d.isUnlocked && d.RVsNeededToUnlock > 0 && d.RVsWatched >= d.RVsNeededToUnlock) d.isUnlocked = true;
    }
    // One banner is chosen and its kind compared for all three pills, so showing one hides the
    // others.
    const Banner banner = BannerFor(d, p, _isTemporarilyRVBased, isUnlockedForVIP, GemTag(), LocalizedBannerWords());
    ShowBanner(_banner_levelUnlockable, banner.kind == BannerKind::Level, banner.text);
    ShowBanner(_banner_currencyUnlockable, banner.kind == BannerKind::Currency, banner.text);
    ShowBanner(_banner_rvUnlockable, banner.kind == BannerKind::Rv, banner.text);
    if (perkText) {
        const bool fuel = EconomyHost::Current().IsFuelBased();
        // The perk's words as the upgrades and power-ups name them in the player's language.
        perkText->SetText(PerkText(fuel ? perkDescription_Fuel : perkDescription, [](const std::string& word) {
            static const std::pair<const char*, const char*> keys[] = {{"TIME", "PerkWord_Time"},
                                                                        {"FUEL", "Upgrade_Fuel"},
                                                                        {"SIZE", "Upgrade_Size"},
                                                                        {"POWER", "Upgrade_Power"},
                                                                        {"SPEED", "Powerup_Speed"}};
            for (const auto& [english, key] : keys)
                if (word == english) return Localized(key, english);
            // An empty string marks a word that isn't in the table, unlike Localized, which falls
            // back to the English word.
            return std::string();
        }));
    }
    // Skins still to be reached by playing wait in grey; those for sale keep their colours.
    const bool earnedByPlaying = d.itemType == ShopItemType::LevelUnlockable || d.itemType == ShopItemType::PlaysUnlockable;
    if (itemImage) itemImage->grayscale = earnedByPlaying && !IsOwnedFor(d, isUnlockedForVIP, p.isVip);
    // Also refreshes the owned tag, so this comes after the ownership changes above.
    SetOutline(_manager->activeItemIndex == index);
}

// Marks the card as the active one or not and updates the owned tag to match: "SELECTED" in green,
// or "SELECT" in blue. The tag stays hidden while the skin isn't owned, whatever `on` says.
void ShopItem::SetOutline(bool on) {
    if (activeOutline) activeOutline->SetActive(on);
    const bool owned = _manager && IsOwnedFor(data(), isUnlockedForVIP, _manager->Progress().isVip);
    ShowBanner(ownedTag, owned, Localized(on ? "Selected" : "Select", on ? "SELECTED" : "SELECT"));
    if (ownedTag.root)
        if (auto* pill = ownedTag.root->GetComponent<Image>())
            pill->color = on ? Color::Hex(0x5BCC40) : Color::Hex(0x4FA8FF);
}

void ShopItem::ItemClicked() {
    if (!_manager) return;
    ShopItemData& d = data();
    const ShopProgress p = _manager->Progress();
    // The decision gets the same temporary ad flag that chose the banner, so the tap does what the
    // card offers.
    switch (DecideClick(d, IsOwnedFor(d, isUnlockedForVIP, p.isVip), p, _isTemporarilyRVBased)) {
        case ClickAction::Select:
            _manager->SetActiveItem(this);
            return;
        case ClickAction::WatchAd: {
            // The ad outlasts this call and the card may be gone when it ends, so the callback
            // goes through a handle.
            Handle<ShopItem> self = handle<ShopItem>();
            EconomyHost::Current().ShowRV(
                [self] {
                    if (ShopItem* card = self.Get()) card->OnAdWatched();
                },
                "ShopSkin_" + gameObject()->name());
            return;
        }
        case ClickAction::Buy:
            // The skin is saved as owned before the gems are taken, so a crash between the two
            // writes can never cost the player gems without the skin.
            d.isUnlocked = true;
            _manager->OnCardUnlocked(this);
            // The balance takes a signed change while the analytics event below takes the positive
            // amount: a cost of 500 is passed as -500 here and 500 there.
            if (_manager->gems) _manager->gems->UpdateCurrency(-d.unlockCost, true, false, false);
            AdsAnalyticsService::Instance().ResourceEvent(ResourceFlow::Sink, "Diamonds",
                                                          static_cast<float>(d.unlockCost), "Shop", "Skin");
            Log::Info("Hole skin \"", d.UID, "\" bought for ", d.unlockCost, " gems");
            return;
        case ClickAction::NotEnoughGems:
            if (_manager->gemsOffer) _manager->gemsOffer->EnableRVPopup("Skins");
            ShakeCard(cardTransform);
            return;
        case ClickAction::Locked:
            ShakeCard(cardTransform);
            return;
    }
}

void ShopItem::OnAdWatched() {
    if (!_manager) return;
    ShopItemData& d = data();
    // Counts the ad in the saved record before the log line reads it; the result says whether the
    // skin is now unlocked.
    const bool unlocked = CountWatchedAd(d);
    Log::Info("Hole skin \"", d.UID, "\": ", d.RVsWatched, "/", d.RVsNeededToUnlock, " ads watched (",
              FetchCompletionPercent(_manager->Progress().levelIndex), "%)");
    if (unlocked) {
        Log::Info("Hole skin \"", d.UID, "\" unlocked by ads");
        _manager->OnCardUnlocked(this);
        return;
    }
    // An ad that doesn't complete the unlock still has to be saved, or the progress would be lost
    // on exit. InitItem then redraws the banner from the new count.
    _manager->SaveShopData();
    InitItem();
}

int ShopItem::FetchCompletionPercent(int currentLevel) const {
    const int plays = _manager ? _manager->Progress().unlockPlays : 0;
    // The `game::` prefix is needed because the member of the same name hides the free function.
    // Without a manager the plays count as 0.
    return game::FetchCompletionPercent(data(), currentLevel, plays);
}

int ShopItem::FetchIncrementPercent() const {
    return game::FetchIncrementPercent(data());
}

}  // namespace sh::game
