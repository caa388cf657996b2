#pragma once
// The footer bar of the home screen (with `footerMenu` on): five buttons that switch between
// the in-app store, the weapon skin shop, home and the hole skin shop (the fifth is always
// locked), with the selected one raised; the bar trades places with the banner ad and
// measures the time spent in each menu and in play, reported when the application loses focus.
//
// The store and the two shops are reached through the functions the wiring sets, so the bar
// needs none of their areas.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/footer/FooterMenuRules.h"

namespace sh {
class RectTransform;
}

namespace sh::game {

class ButtonFooterMenu;

class FooterMenuManager : public Behaviour {
public:
    using MenuState = footer::MenuState;
    static FooterMenuManager* instance;

    float introAnimDelayByButton = 0.1f;
    std::array<ButtonFooterMenu*, footer::kButtonCount> buttonsFooterMenu{};
    GameObject* footerMenu = nullptr;    // the bar's root
    GameObject* iapShopPanel = nullptr;  // the store screen
    std::vector<GameObject*> objectsToHide;
    // Start-screen elements that stand where the bar goes: they move up above it while it shows.
    std::vector<RectTransform*> objectsToLift;
    float liftBy = 0;
    MenuState currentMenuState = MenuState::Home;
    bool inMenu = false;
    footer::FooterTimers timers;

    // The store and the shops (set by the wiring; a missing one is skipped).
    std::function<void()> openStore;  // GameManager.IAPStoreOpened: scroll, time, event, discounts
    std::function<void()> closeStore;
    std::function<void()> openWeaponsShop, closeWeaponsShop;
    std::function<void()> openHoleShop, closeHoleShop;
    // Whether each shop is open; a menu closed by its own close button takes the bar home.
    std::function<bool()> weaponsShopOpen, holeShopOpen;
    // The banner ad: shown when the bar hides, unless ad removal or VIP is owned.
    std::function<void()> showBanner, hideBanner;
    std::function<bool()> ownsNoAdsOrVip;
    // Whether the start-up let the two shops show (the game controller's canShowWeaponShop and
    // canShopShop): while one may, its menu's footer button is open.
    std::function<bool()> weaponsShopActive, holeShopActive;
    // The level index in play (LevelManager.levelIndex).
    std::function<int()> levelIndex;

    bool FooterMenuIsOn() const;
    void ShowFooterMenu();
    void HideFooterMenu();
    void HideAllSubMenus();
    void ClickOnButtonFooterMenu(int indexButton);
    void ClickOnIapShopButton();
    void ClickOnWeaponsButton();
    void ClickOnSkinsShopButton();
    void ClickOnHomeButton();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    bool Selected(int index) const;
    void SelectOnly(int index);
    void PublishState();
    void Lift(bool up);
    bool on_ = false;
    bool lifted_ = false;
};

}  // namespace sh::game
