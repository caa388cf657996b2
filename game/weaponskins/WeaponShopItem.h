#pragma once
// One card of a weapon skin set. Like a hole skin card it points at its record in the shop's
// saved list; only an owned card (or a VIP card for a VIP player) can become the set's
// choice — a tap on a locked card shakes it, opens the gems offer or asks for an ad, and
// leaves the choice where it was.

#include "engine/core/Behaviour.h"
#include "game/skins/ShopItem.h"
#include "game/skins/ShopItemData.h"

namespace sh {
class Image;
}

namespace sh::game {

class WeaponSkinSet;

class WeaponShopItem : public Behaviour {
public:
    bool isUnlockedForVIP = false;
    int index = 0;        // 0, 1, 2 within the set
    int recordIndex = 0;  // in the shop's saved list
    Image* itemImage = nullptr;
    GameObject* activeOutline = nullptr;
    GameObject* bannerHolder = nullptr;
    GameObject* button = nullptr;
    CardBanner _banner_levelUnlockable, _banner_currencyUnlockable, _banner_rvUnlockable;
    WeaponSkinSet* _manager = nullptr;
    Transform* cardTransform = nullptr;
    bool _isTemporarilyGemBased = false;  // an ad card sold for 3 gems instead

    static constexpr int64_t kTemporaryGemPrice = 3;

    WeaponShopItem() = default;
    WeaponShopItem(const WeaponShopItem&) = delete;

    ShopItemData& data();
    const ShopItemData& data() const;
    bool IsOwnedForPlayer() const;

    void InitItem(WeaponSkinSet* set);
    void ItemClicked();
    int FetchCompletionPercent(int level) const;
    int FetchIncrementPercent() const;
    void OnAdWatched();
};

}  // namespace sh::game
