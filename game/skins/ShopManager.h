#pragma once
// The hole skin shop, reached through `instance`: owns the cards and their saved records
// ("ShopData", merged with the shipped records on load and written after every change),
// the active skin ("ActiveItem") and the trial pick, applies the active skin to the hole and
// to the start screen's preview, and runs the shop screen (tabs, open and close, gems for an
// ad, the new-item badge).
//
// The records are saved at once on a purchase, an ad watched, an unlock and a choice, so a
// crash right after buying keeps the skin.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/skins/HoleSkinCatalogue.h"
#include "game/skins/ShopItemData.h"
#include "game/skins/ShopRules.h"

namespace sh {
class CanvasGroup;
class Renderer;
class Image;
class Text;
}  // namespace sh

namespace sh::game {

class ShopItem;
class CurrencyManager;
class CurrencyRVPopup;
class UiConfetti;

class ShopManager : public Behaviour {
public:
    static ShopManager* instance;
    static constexpr const char* KEY_SHOP_DATA = "ShopData";
    static constexpr const char* KEY_ACTIVE_ITEM = "ActiveItem";
    static constexpr const char* KEY_CURRENT_ITEM = "CurrentItem";
    static constexpr const char* KEY_NEW_ITEM = "NewItem";
    static constexpr const char* KEY_UNLOCK_PLAYS = "UnlockPlays";

    std::shared_ptr<const HoleSkinCatalogue> catalogue;
    std::vector<ShopItem*> shopItems;  // shop order = catalogue order
    ShopSavedData shopSavedData;
    int activeItemIndex = 0;
    int trialSkinIndex = -1;
    ShopItem* rvSkinItem = nullptr;
    int _rvCoinsValue = 2;

    // Tabs.
    std::vector<GameObject*> tabs, tabCovers, content;
    std::vector<std::vector<ShopItem*>> contentCards;
    int _activeTab = 0;
    bool _isFirstOpen = true;
    std::vector<Color> _rarityBasedColors;
    Image* _shopBg = nullptr;
    std::function<void(GameObject*)> OnTabSwitched;  // the scroll view takes the tab's content

    // Screen.
    GameObject* _shopSetup = nullptr;  // the shop's whole tree
    GameObject* _shopPanel = nullptr;
    GameObject* _touchBlocker = nullptr;
    CanvasGroup* _canvasGroup = nullptr;
    std::vector<CanvasGroup*> overlayCanvas;  // hidden while the shop is open
    CanvasGroup* weaponShopCanvas = nullptr;  // the other shop's button
    GameObject* _shopButton = nullptr;
    GameObject* newItemBadge = nullptr;
    Image* previewImage = nullptr;  // the active skin on the start screen's shop button
    Image* trialImage = nullptr;
    Text* _rvCoinsButtonText = nullptr;
    UiConfetti* confetti = nullptr;

    // What the shop needs from the rest of the game (set by the scene).
    Renderer* renderer = nullptr;  // uploads the card pictures (null headless)
    CurrencyManager* gems = nullptr;
    CurrencyRVPopup* gemsOffer = nullptr;
    std::function<int()> levelIndex;           // the level index in play
    std::function<bool()> weaponShopAllowed;   // the other shop's button may come back
    // Raised when a skin became owned (the trial pick and the daily rewards refresh) and
    // when the active skin changed (the hole re-skins).
    std::vector<std::function<void(int)>> OnSkinOwned;
    std::vector<std::function<void(int)>> OnActiveSkinChanged;

    ShopManager() = default;
    ShopManager(const ShopManager&) = delete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Loads and merges the records (Start does this once).
    void LoadShopData();
    void SaveShopData();

    void SetActiveItem(ShopItem* item, bool isInit = false);
    bool IsSkinUnlocked(int index) const;
    void UnlockSkinAsReward(int index);
    const std::string& FetchSkinIcon(int index) const;
    int FetchCurrentSkinIndex() const { return activeItemIndex; }
    int FetchTrialSkinIndex() const { return trialSkinIndex; }
    SkinPerks FetchActiveSkinPerks() const;
    ShopItem* FetchPlaysUnlockableSkin() const;
    void TrialSkinClaimed();
    void InitRVSkin();

    void OpenShop();
    void CloseShop();
    void SwitchShopTab(int tabIndex);
    void GrantRVCoins();
    void CheckForVIP();
    void EnableNewItemBadge();
    bool IsOpen() const { return open_; }

    // The progress the unlock rules read.
    ShopProgress Progress() const;
    // The card's skin became owned by a tap: celebrate, choose, re-pick the trial.
    void OnCardUnlocked(ShopItem* item);
    // Refresh every card (after a change of level, plays, balance or VIP).
    void RefreshCards();
    // Puts the active skin on the hole and the preview.
    void InitPlayerSkin();

private:
    void PublishState();
    bool open_ = false;
    bool loaded_ = false;
    bool loading_ = false;
};

}  // namespace sh::game
