#pragma once
// The hole skins the game ships (content/skins/holeSkins.json, written by
// tools/skins/make_hole_skins.py): each skin's shipped record, shop tab, perks, card picture
// and look (rim colours and pattern, inner wall, particle trim). Index 0 is the default skin.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "game/skins/ShopItemData.h"

namespace sh::game {

struct SkinPerks {
    float sizePerk = 0;   // hole units added to the starting size
    float powerPerk = 0;  // percent more power per weapon
    float timerPerk = 0;  // seconds on the level timer
    float speedPerk = 0;  // hole units per second added to the speed
};

enum class SkinTrim { None, Sparkle, Embers, Bubbles, Petals, Snow };

struct HoleSkinLook {
    Color ring = Color::Hex(0x1A94FF);
    Color ring2 = Color::Hex(0x1A94FF);
    int pattern = 0;  // HoleDesc::Pattern
    float patternCount = 0;
    float rimWidth = 1;
    Color wall{0.07f, 0.06f, 0.11f, 1};
    SkinTrim trim = SkinTrim::None;
    Color trimColor = Color::White();
};

struct HoleSkinInfo {
    std::string uid;
    std::string name;
    int tab = 0;
    ShopItemData shipped;
    SkinPerks perks;
    std::string perkDescription, perkDescription_Fuel;
    bool canBeRVBased = false;      // a hacker skin
    bool isUnlockedForVIP = false;  // owned while VIP
    HoleSkinLook look;
    std::string icon;  // resource path of the card picture
};

struct HoleSkinCatalogue {
    std::vector<std::string> tabs;
    std::vector<HoleSkinInfo> skins;
};

// Reads the catalogue; a broken entry is skipped with a log line. A missing or unreadable
// file gives the default skin alone, so the hole always has a look.
std::shared_ptr<const HoleSkinCatalogue> LoadHoleSkinCatalogue(std::string_view resourcePath = "skins/holeSkins");

}  // namespace sh::game
