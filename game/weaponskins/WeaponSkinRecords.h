#pragma once
// The weapon skin cards the game ships (content/skins/weaponSkins.json, written by
// tools/skins/make_hole_skins.py): per weapon kind its choice's save key and three shipped
// records, card 0 the default look, card 1 the other standard look, card 2 the crazy one.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/WeaponTypes.h"
#include "game/skins/ShopItemData.h"

namespace sh::game {

struct WeaponSkinSetInfo {
    WeaponType weapon = WeaponType::Bullet;
    std::string KEY_ACTIVE_ITEM;
    std::array<ShopItemData, 3> cards;
    std::array<bool, 3> isTemporarilyGemBased{};
    std::array<bool, 3> isUnlockedForVIP{};
};

// One set per kind in weapon order; a kind missing from the file gets a default set (its
// default look owned, the others locked behind ads) with a log line.
std::vector<WeaponSkinSetInfo> LoadWeaponSkinSets(std::string_view resourcePath = "skins/weaponSkins");

// The look a card shows (0 default, 1 realistic, 2 crazy): with the realistic style as the
// default, cards 0 and 1 swap looks so card 0 is always the default style. Out of range: -1.
int LookIndexForCard(int card, bool realisticIsDefault);

}  // namespace sh::game
