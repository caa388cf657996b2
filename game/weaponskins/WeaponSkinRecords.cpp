/*
 * Builds one card set per weapon kind, in kind order, from a JSON resource. A default set for each
 * kind is laid down first and valid entries then overwrite their kind's slot, so an absent or
 * unreadable file still gives a full list. LookIndexForCard turns a card's position into the look
 * it shows.
 */
#include "game/weaponskins/WeaponSkinRecords.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/ContentJson.h"

namespace sh::game {

using namespace content_json;

namespace {

WeaponSkinSetInfo DefaultSet(WeaponType kind) {
    WeaponSkinSetInfo s;
    s.weapon = kind;
    const std::string name(WeaponTypeName(kind));
    s.KEY_ACTIVE_ITEM = "WeaponSkin_" + name;
    const char* looks[] = {"Default", "Realistic", "Crazy"};
    for (int i = 0; i < 3; ++i) {
        // Card 0 starts owned and asks for no ads; cards 1 and 2 start locked and need 3 ads each.
        ShopItemData& d = s.cards[i];
        d.UID = "WeaponSkin_" + name + "_" + looks[i];
        d.version = 1;
        d.itemType = i == 0 ? ShopItemType::LevelUnlockable : ShopItemType::RvUnlockable;
        d.unlocksAtLevel = -1;
        d.isUnlocked = i == 0;
        d.RVsNeededToUnlock = i == 0 ? 0 : 3;
    }
    return s;
}

}  // namespace

std::vector<WeaponSkinSetInfo> LoadWeaponSkinSets(std::string_view resourcePath) {
    std::vector<WeaponSkinSetInfo> out;
    // out[k] must belong to kind k, because entries below are written straight to out[kind].
    for (int k = 0; k < kWeaponKindCount; ++k) out.push_back(DefaultSet(static_cast<WeaponType>(k)));
    std::vector<bool> found(kWeaponKindCount, false);
    auto asset = Resources::Load(resourcePath);
    std::optional<Json> doc = asset ? Parse(asset->text, "weapon skins") : std::nullopt;
    if (!asset) Log::Error("weapon skins: \"", resourcePath, "\" is missing; default cards used");
    if (doc && doc->is_object() && doc->contains("sets") && (*doc)["sets"].is_array()) {
        for (const Json& j : (*doc)["sets"]) {
            const std::string name = OptString(j, "weapon", "", "weapon skin set");
            int kind = -1;
            for (int k = 0; k < kWeaponKindCount; ++k)
                if (name == WeaponTypeName(static_cast<WeaponType>(k))) kind = k;
            // A rejected entry leaves the defaults of its kind in place and does not stop the rest
            // from loading.
            if (kind < 0 || !j.contains("cards") || !j["cards"].is_array() || j["cards"].size() != 3) {
                Log::Error("weapon skins: set \"", name, "\" skipped (unknown weapon or not three cards)");
                continue;
            }
            WeaponSkinSetInfo& s = out[kind];
            s.KEY_ACTIVE_ITEM = OptString(j, "KEY_ACTIVE_ITEM", s.KEY_ACTIVE_ITEM, name);
            // The bare array is wrapped as a shopItems object because that is the form
            // ReadShopSavedData takes. If it returns fewer than three records, the remaining cards
            // keep their defaults.
            ShopSavedData cards = ReadShopSavedData("{\"shopItems\":" + j["cards"].dump() + "}", "weapon skins");
            for (size_t i = 0; i < 3 && i < cards.shopItems.size(); ++i) s.cards[i] = cards.shopItems[i];
            for (const char* member : {"isTemporarilyGemBased", "isUnlockedForVIP"}) {
                // The third character tells the two names apart: 'T' in isTemporarilyGemBased, 'U'
                // in isUnlockedForVIP. An element that is not a boolean counts as false.
                std::array<bool, 3>& flags = member[2] == 'T' ? s.isTemporarilyGemBased : s.isUnlockedForVIP;
                if (j.contains(member) && j[member].is_array())
                    for (size_t i = 0; i < 3 && i < j[member].size(); ++i)
                        flags[i] = j[member][i].is_boolean() && j[member][i].get<bool>();
            }
            found[kind] = true;
        }
    }
    for (int k = 0; k < kWeaponKindCount; ++k)
        if (!found[k] && doc)
            Log::Warning("weapon skins: no set for ", WeaponTypeName(static_cast<WeaponType>(k)), "; default cards used");
    return out;
}

int LookIndexForCard(int card, bool realisticIsDefault) {
    if (card < 0 || card > 2) return -1;
    // With the realistic style as default, card 0 gives look 1, card 1 gives look 0, and card 2
    // stays 2.
    if (realisticIsDefault && card < 2) return 1 - card;
    return card;
}

}  // namespace sh::game
