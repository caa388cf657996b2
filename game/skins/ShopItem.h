#pragma once
// One card of the hole skin shop: it points at its skin's record in the shop's saved list
// (the record is the truth; the card only shows it) and turns a tap into a choice, an ad, a
// purchase or a shake, by the shared unlock rules.

#include <string>

#include "engine/core/Behaviour.h"
#include "game/skins/HoleSkinCatalogue.h"
#include "game/skins/ShopItemData.h"

namespace sh {
class Image;
class Text;
}  // namespace sh

namespace sh::game {

class ShopManager;

struct BannerWords;
// The cards' banner words in the player's language (both shops use them).
BannerWords LocalizedBannerWords();

struct CardBanner {
    GameObject* root = nullptr;
    Text* text = nullptr;
};

class ShopItem : public Behaviour {
public:
    bool _isTemporarilyRVBased = false;
    bool _canBeRVBased = false;  // a hacker skin
    bool isUnlockedForVIP = false;
    int index = 0;        // position in the shop (and in the catalogue)
    int recordIndex = 0;  // its record in the shop's saved list
    int tabIndex = 0;
    SkinPerks skinPerks;
    Text* perkText = nullptr;
    std::string perkDescription, perkDescription_Fuel;
    Image* itemImage = nullptr;
    GameObject* activeOutline = nullptr;
    CardBanner _banner_levelUnlockable, _banner_currencyUnlockable, _banner_rvUnlockable;
    CardBanner ownedTag;  // "SELECTED" on the active skin, "SELECT" on the other owned ones
    ShopManager* _manager = nullptr;
    Transform* cardTransform = nullptr;

    ShopItem() = default;
    ShopItem(const ShopItem&) = delete;

    // The skin's record in the shop's saved list.
    ShopItemData& data();
    const ShopItemData& data() const;

    // Derived ownership, banner, perk text, outline; run after every change.
    void InitItem();
    void ItemClicked();
    int FetchCompletionPercent(int currentLevel) const;
    int FetchIncrementPercent() const;
    void SetOutline(bool on);

    // An ad toward this card paid out (the shop's ad gateway calls this).
    void OnAdWatched();
};

}  // namespace sh::game
