#pragma once
// The weapon skin shop, reached through `instance`: one set per weapon kind, the cards'
// records saved as one JSON text ("WeaponShopData", merged with the shipped records on load
// like the hole skins), the card pictures loaded while the shop is open, and the shop screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"
#include "game/skins/ShopItemData.h"
#include "game/skins/ShopRules.h"
#include "game/weaponskins/WeaponSkinRecords.h"

namespace sh {
class CanvasGroup;
class Renderer;
class Text;
}  // namespace sh

namespace sh::game {

class WeaponSkinSet;
class CurrencyManager;
class CurrencyRVPopup;
class UiConfetti;

// One image per weapon kind in weapon order.
struct SpriteSet {
    std::vector<SpriteRef> sprites;
};

class WeaponsShop : public Behaviour {
public:
    static WeaponsShop* instance;
    static constexpr const char* KEY_SHOP_DATA = "WeaponShopData";

    WeaponSkinSet* starterPackSkinSet = nullptr;
    std::vector<WeaponSkinSet*> skinSets;  // weapon order
    ShopSavedData _shopSavedData;
    int _rvCoinsValue = 2;
    std::vector<CanvasGroup*> overlayCanvas;
    CanvasGroup* holeShopCanvas = nullptr;
    UiConfetti* confetti = nullptr;
    GameObject* _shopButton = nullptr;
    GameObject* _shopPanel = nullptr;
    GameObject* _touchBlocker = nullptr;
    CanvasGroup* _canvasGroup = nullptr;
    Text* _rvCoinsButtonText = nullptr;
    std::vector<GameObject*> newWeaponsInShop;
    std::unique_ptr<SpriteSet> defaultSet, realisticSet, crazySet;

    std::vector<WeaponSkinSetInfo> shipped;  // per kind
    Renderer* renderer = nullptr;  // uploads the card pictures (null headless)
    CurrencyManager* gems = nullptr;
    CurrencyRVPopup* gemsOffer = nullptr;
    std::function<int()> maxUnlockedLevel;                 // the frontier
    std::function<int(WeaponType)> levelToUnlockWeapon;    // the set's opening level

    WeaponsShop() = default;
    WeaponsShop(const WeaponsShop&) = delete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void LoadShopData();
    void SaveShopData();
    void InitSkinSets();
    void UnlockStarterPackSkin(bool unlockedJustNow);
    void CheckForVIP();
    void OpenShop();
    void CloseShop();
    void GrantRVCoins();
    void LoadSets();
    void UnloadSets();
    bool IsOpen() const { return open_; }
    bool SetsLoaded() const { return defaultSet != nullptr; }

    ShopProgress Progress() const;

private:
    void PublishState();
    bool open_ = false;
    bool loaded_ = false;
};

}  // namespace sh::game
