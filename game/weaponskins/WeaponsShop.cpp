/*
 * Runs the weapon skin shop: its saved card records, its skin sets, its pictures and its opening
 * and closing. Start merges the save with the shipped records and ties each set to the shop before
 * InitSkinSets uses them. Opening loads the pictures and refreshes the sets, while closing frees
 * the pictures only after the fade. All cards share the one record list in _shopSavedData, which
 * is written out as a whole.
 */
#include "game/weaponskins/WeaponsShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/shootout/Weapon.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyHost.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/skins/SkinEntitlements.h"
#include "game/ui/UiArt.h"
#include "game/weaponskins/WeaponShopItem.h"
#include "game/skins/ShopScreenMotion.h"
#include "game/weaponskins/WeaponSkinSet.h"

namespace sh::game {

WeaponsShop* WeaponsShop::instance = nullptr;

namespace {

// The icons of one look for every kind, from the weapon icon pictures.
std::unique_ptr<SpriteSet> LoadSpriteSet(const char* look, Renderer* renderer) {
    // One entry is added per kind whatever LoadImage returns, so sprites[k] always stands for kind
    // k.
    auto set = std::make_unique<SpriteSet>();
    for (int k = 0; k < kWeaponKindCount; ++k) {
        const std::string path =
            "ui/weapons/" + std::string(WeaponTypeName(static_cast<WeaponType>(k))) + "_" + look + ".png";
        set->sprites.push_back(UiArt::LoadImage(path, renderer));
    }
    return set;
}

}  // namespace

void WeaponsShop::Awake() {
    ClaimSceneInstance(instance, this);
}

void WeaponsShop::Start() {
    Log::Info("Called init on weapons shop");
    // Must come before InitSkinSets: it gives the sets their _manager, through which they read the
    // VIP state, and the cards their recordIndex.
    LoadShopData();
    InitSkinSets();
    const bool newLevels = ABTest::instance && ABTest::instance->newLevels;
    for (GameObject* o : newWeaponsInShop) SetActive(o, newLevels);
    PublishState();
}

void WeaponsShop::OnDestroy() {
    // Before LoadShopData has run, the record list is still empty, and saving it would overwrite
    // the player's unlocks.
    if (loaded_) SaveShopData();
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

void WeaponsShop::OnApplicationPause(bool paused) {
    // A paused app can be ended by the system without OnDestroy, so the records are written now.
    if (paused && loaded_) SaveShopData();
}

// Read afresh on each call, so callers see the current level, gems and VIP state. Without a
// currency manager the gems count as 0.
ShopProgress WeaponsShop::Progress() const {
    ShopProgress p;
    p.levelIndex = SaveManager::LoadInt("level", 0);
    p.unlockPlays = SaveManager::LoadInt("UnlockPlays", 0);
    p.gems = gems ? gems->GetTotalCurrencyOwned() : 0;
    p.isVip = SkinEntitlements::IsVip();
    return p;
}

void WeaponsShop::LoadShopData() {
    if (shipped.empty()) shipped = LoadWeaponSkinSets();
    // Null sets are dropped here because the loops over skinSets elsewhere in the shop dereference
    // each entry unchecked.
    std::erase(skinSets, nullptr);
    _shopSavedData = {};
    if (SaveManager::KeyExists(KEY_SHOP_DATA))
        _shopSavedData = ReadShopSavedData(SaveManager::LoadString(KEY_SHOP_DATA, ""), KEY_SHOP_DATA);
    // Both lists live outside the loop so that the key check carries over from one set to the
    // next.
    std::vector<std::string> seen, reported;
    for (WeaponSkinSet* set : skinSets) {
        set->_manager = this;
        const WeaponSkinSetInfo* info = nullptr;
        for (const WeaponSkinSetInfo& s : shipped)
            if (s.weapon == set->weapon) info = &s;
        if (!info) continue;
        for (WeaponShopItem* card : set->setItems) {
            if (!card) continue;
            const ShopItemData& record = info->cards[card->index];
            CheckShopItemKey(record.UID, seen, reported);
            // The record list was rebuilt above, so an index from an earlier load no longer holds
            // and is assigned again.
            card->recordIndex = MergeShippedRecord(_shopSavedData, record);
            card->_manager = set;
        }
    }
    loaded_ = true;
    // Writes the merged list back, so shipped records that were new to the save are stored too.
    SaveShopData();
}

void WeaponsShop::SaveShopData() {
    SaveManager::SaveString(KEY_SHOP_DATA, ToJson(_shopSavedData));
}

void WeaponsShop::InitSkinSets() {
    // Without the callback, the saved level serves as the frontier.
    const int frontier = maxUnlockedLevel ? maxUnlockedLevel() : SaveManager::LoadInt("level", 0);
    for (WeaponSkinSet* set : skinSets) {
        // Init sets up the cards first; InitSetForLevel must follow so that a closed set has the
        // last word on banners, buttons and outlines.
        set->Init();
        const int level = levelToUnlockWeapon ? levelToUnlockWeapon(set->weapon) : 0;
        // Reaching the level is enough: with an opening level of 5, a frontier of 5 opens the set
        // and 4 does not. Without a callback the level is 0.
        set->InitSetForLevel(frontier >= level, level);
    }
    // With no game manager, _rvCoinsValue keeps the value it had.
    if (GameManager* gm = GameManager::gm) _rvCoinsValue = gm->rvGems;
    if (_rvCoinsButtonText) _rvCoinsButtonText->SetText("+ " + UiArt::Tag("gem") + std::to_string(_rvCoinsValue));
}

void WeaponsShop::UnlockStarterPackSkin(bool unlockedJustNow) {
    if (!starterPackSkinSet || !starterPackSkinSet->starterPackShopItem) return;
    WeaponShopItem* card = starterPackSkinSet->starterPackShopItem;
    // The record is marked before SetActiveItem, which turns down a card that is not owned. When
    // unlockedJustNow is false only the record changes, and the player's current choice stays.
    card->data().isUnlocked = true;
    SaveShopData();
    if (unlockedJustNow) {
        starterPackSkinSet->SetActiveItem(card);
        card->InitItem(starterPackSkinSet);
    }
}

void WeaponsShop::CheckForVIP() {
    for (WeaponSkinSet* set : skinSets) set->CheckForVIP();
}

void WeaponsShop::LoadSets() {
    defaultSet = LoadSpriteSet("default", renderer);
    realisticSet = LoadSpriteSet("realistic", renderer);
    crazySet = LoadSpriteSet("crazy", renderer);
    // The kind's number doubles as the position in each sprite set. The three sets must be loaded
    // first, as SetWeaponSprites does nothing without defaultSet.
    for (size_t i = 0; i < skinSets.size(); ++i) skinSets[i]->SetWeaponSprites(static_cast<int>(skinSets[i]->weapon));
}

void WeaponsShop::UnloadSets() {
    // The cards let go of their pictures before the sets that hold them are freed.
    for (WeaponSkinSet* set : skinSets) set->ResetWeaponSprites();
    defaultSet.reset();
    realisticSet.reset();
    crazySet.reset();
}

void WeaponsShop::OpenShop() {
    if (open_) return;
    open_ = true;
    LoadSets();
    // Run again on each opening, so levels or VIP changes since Start show on the cards.
    InitSkinSets();
    SetActive(_shopButton, false);
    SetActive(_touchBlocker, true);
    SetActive(_shopPanel, true);
    for (CanvasGroup* g : overlayCanvas) FadeOverlay(g, 0, true);
    FadeOverlay(holeShopCanvas, 0, true);
    FadeShopIn(_canvasGroup, _touchBlocker);
    AdsAnalyticsService::Instance().RewardedAdSuggested("ShopWeapons_EarnDiamonds");
    Log::Info("Weapon skin shop opened");
}

void WeaponsShop::CloseShop() {
    if (!open_) return;
    // The shop counts as closed from here, although the panel stays active until the fade ends.
    open_ = false;
    SetActive(_touchBlocker, true);
    for (CanvasGroup* g : overlayCanvas) FadeOverlay(g, 1, false);
    GameManager* gm = GameManager::gm;
    // The hole shop's overlay returns only if the game manager allows it, or if there is none.
    if (!gm || gm->canShopShop) FadeOverlay(holeShopCanvas, 1, false);
    // The fade can outlast the shop, so the callback holds a handle and does nothing once the shop
    // is gone.
    Handle<WeaponsShop> self = handle<WeaponsShop>();
    auto done = [self] {
        WeaponsShop* s = self.Get();
        if (!s) return;
        SetActive(s->_shopPanel, false);
        SetActive(s->_touchBlocker, false);
        SetActive(s->_shopButton, true);
        // Freed only after the panel is hidden, so the cards do not lose their pictures during the
        // fade.
        s->UnloadSets();
    };
    FadeShopOut(_canvasGroup, done);
}

void WeaponsShop::GrantRVCoins() {
    // The shop may be destroyed while the ad is showing; the handle then comes back empty and
    // nothing is paid.
    Handle<WeaponsShop> self = handle<WeaponsShop>();
    EconomyHost::Current().ShowRV(
        [self] {
            WeaponsShop* s = self.Get();
            if (!s) return;
            if (s->gems) s->gems->SpawnCoins2D({0, -500, 0}, s->_rvCoinsValue);
            AdsAnalyticsService& service = AdsAnalyticsService::Instance();
            service.ResourceEvent(ResourceFlow::Source, "Diamonds", static_cast<float>(s->_rvCoinsValue),
                                  "ShopWeapons", "RV");
            service.RewardedAdSuggested("ShopWeapons_EarnDiamonds");
        },
        "ShopWeapons_EarnDiamonds");
}

void WeaponsShop::PublishState() {
    // These callbacks capture the shop itself, which is why OnDestroy withdraws them. The list
    // holds chosen card indices, not looks.
    StateDump::Publish(this, "weaponSkins", [this] {
        std::vector<int64_t> out;
        for (WeaponSkinSet* set : skinSets) out.push_back(set->activeItemIndex);
        return StateDump::Value(out);
    });
    // The look the weapons of each kind on the level show (-1: none of the kind on it).
    StateDump::Publish(this, "weaponLooksOnLevel", [] {
        // The first weapon of a kind with an index of 0 or more fills its entry: indices 2 and
        // then 1 report 2.
        std::vector<int64_t> out(kWeaponKindCount, -1);
        if (GameManager* gm = GameManager::gm)
            for (const auto& [name, list] : gm->weaponsOnLevel)
                for (const Weapon* w : list)
                    if (w && out[static_cast<int>(w->type())] < 0) out[static_cast<int>(w->type())] = w->_currentSkinIndex;
        return StateDump::Value(out);
    });
    StateDump::Publish(this, "weaponShopOpen", [this] { return StateDump::Value(open_); });
}

}  // namespace sh::game
