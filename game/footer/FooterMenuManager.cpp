/*
 * Runs the footer bar: it turns taps into menu changes and keeps the buttons in step with screens
 * that open and close elsewhere. A tap goes through ResolveTap, then a ClickOn method that closes
 * the other screens, opens its own and sets currentMenuState, and last SelectOnly. LateUpdate
 * follows the shops' locks and notices menus closed by their own buttons. Update feeds the timers,
 * which are reported when focus is lost. Buttons, panels and callbacks are set from outside, and
 * absent ones are skipped.
 */
#include "game/footer/FooterMenuManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/footer/ButtonFooterMenu.h"
#include "game/qa/StateDump.h"

namespace sh::game {

FooterMenuManager* FooterMenuManager::instance = nullptr;

namespace {
// Calling an empty std::function throws, so optional callbacks go through here.
void Call(const std::function<void()>& fn) {
    if (fn) fn();
}
const char* StateName(footer::MenuState s) {
    switch (s) {
        case footer::MenuState::Shop: return "shop";
        case footer::MenuState::Weapons: return "weapons";
        case footer::MenuState::Home: return "home";
        case footer::MenuState::Skins: return "skins";
    }
    return "home";
}
}  // namespace

void FooterMenuManager::Awake() {
    // A second manager destroys its own object and leaves before publishing, so the first one
    // stays in charge.
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    PublishState();
}

void FooterMenuManager::OnDestroy() {
    // The published functions capture this, so they must be withdrawn before the object goes.
    StateDump::Withdraw(this);
    // The test keeps a destroyed duplicate from clearing the surviving manager's pointer.
    if (instance == this) instance = nullptr;
}

void FooterMenuManager::PublishState() {
    StateDump::Publish(this, "footer.shown", [this] { return StateDump::Value(FooterMenuIsOn()); });
    StateDump::Publish(this, "footer.menu", [this] { return StateDump::Value(std::string(StateName(currentMenuState))); });
}

void FooterMenuManager::Start() {
    // The switch is read once. When it is off, objectsToHide stay as they are, and Update and
    // LateUpdate do nothing.
    on_ = ABTest::Current().footerMenu;
    if (!on_) {
        if (footerMenu) footerMenu->SetActive(false);
        return;
    }
    for (GameObject* o : objectsToHide)
        if (o) o->SetActive(false);
    // LateUpdate follows only buttons 1 and 3, so nothing there undoes this lock.
    if (ButtonFooterMenu* locked = buttonsFooterMenu[footer::kAlwaysLockedButton]) locked->SetLockedOrNot(true);
    if (levelIndex && levelIndex() == 0) HideFooterMenu();
}

bool FooterMenuManager::FooterMenuIsOn() const {
    return footerMenu && footerMenu->activeSelf();
}

void FooterMenuManager::ShowFooterMenu() {
    Call(hideBanner);
    if (footerMenu) footerMenu->SetActive(true);
    // Does nothing if home is already selected, which is why SelectOnly follows on its own to
    // settle all the buttons.
    ClickOnHomeButton();
    SelectOnly(static_cast<int>(MenuState::Home));
    inMenu = true;
    Lift(true);
}

// Moves the elements only when the state changes. With liftBy at 150, two shows in a row add 150
// once and the next hide takes it off again. Changing liftBy or the list while lifted would leave
// elements out of place.
void FooterMenuManager::Lift(bool up) {
    if (lifted_ == up) return;
    lifted_ = up;
    for (RectTransform* r : objectsToLift)
        if (r) r->anchoredPosition.y += up ? liftBy : -liftBy;
}

void FooterMenuManager::HideFooterMenu() {
    // With no ownership function set, the player counts as not owning, and the banner is shown.
    if (!ownsNoAdsOrVip || !ownsNoAdsOrVip()) Call(showBanner);
    HideAllSubMenus();
    inMenu = false;
    Lift(false);
    if (footerMenu) footerMenu->SetActive(false);
}

void FooterMenuManager::HideAllSubMenus() {
    // The panel's active flag tells whether the store is open, so closeStore has to come before
    // the panel is switched off. The two shop callbacks have no such test and run each time.
    if (iapShopPanel && iapShopPanel->activeSelf()) Call(closeStore);
    if (iapShopPanel) iapShopPanel->SetActive(false);
    Call(closeHoleShop);
    Call(closeWeaponsShop);
}

// The index is not checked here; callers pass 0 to 3. A missing button counts as unselected.
bool FooterMenuManager::Selected(int index) const {
    ButtonFooterMenu* b = buttonsFooterMenu[static_cast<size_t>(index)];
    return b && b->IsSelected();
}

void FooterMenuManager::SelectOnly(int index) {
    for (int i = 0; i < footer::kButtonCount; ++i) {
        ButtonFooterMenu* b = buttonsFooterMenu[static_cast<size_t>(i)];
        if (!b) continue;
        if (i == index)
            b->Selected();
        else
            b->Unselected();
    }
}

void FooterMenuManager::ClickOnButtonFooterMenu(int indexButton) {
    if (indexButton < 0 || indexButton >= footer::kButtonCount) return;
    ButtonFooterMenu* b = buttonsFooterMenu[static_cast<size_t>(indexButton)];
    const footer::FooterTap tap = footer::ResolveTap(indexButton, b && b->IsLocked());
    if (tap.shakeLock) {
        if (b) b->ClickedOnLockedButton();
        return;
    }
    // The ClickOn methods return early when their button is already selected, so they must run
    // before SelectOnly. From home, a tap on 1 opens the weapons shop and then raises button 1; in
    // the other order the shop would stay shut.
    switch (indexButton) {
        case 0: ClickOnIapShopButton(); break;
        case 1: ClickOnWeaponsButton(); break;
        case 2: ClickOnHomeButton(); break;
        case 3: ClickOnSkinsShopButton(); break;
        default: break;
    }
    if (!tap.event.empty()) AdsAnalyticsService::Instance().DesignEvent(tap.event, 0);
    SelectOnly(tap.select);
}

void FooterMenuManager::ClickOnIapShopButton() {
    if (Selected(0)) return;
    HideAllSubMenus();
    Call(openStore);
    if (iapShopPanel) iapShopPanel->SetActive(true);
    currentMenuState = MenuState::Shop;
}

void FooterMenuManager::ClickOnWeaponsButton() {
    if (Selected(1)) return;
    // HideAllSubMenus is not used because it would also close the weapons shop that is about to
    // open.
    if (iapShopPanel && iapShopPanel->activeSelf()) Call(closeStore);
    if (iapShopPanel) iapShopPanel->SetActive(false);
    Call(closeHoleShop);
    Call(openWeaponsShop);
    currentMenuState = MenuState::Weapons;
}

void FooterMenuManager::ClickOnSkinsShopButton() {
    if (Selected(3)) return;
    if (iapShopPanel && iapShopPanel->activeSelf()) Call(closeStore);
    if (iapShopPanel) iapShopPanel->SetActive(false);
    // The counterpart of the weapons case: the hole shop is left out of the closing.
    Call(closeWeaponsShop);
    Call(openHoleShop);
    currentMenuState = MenuState::Skins;
}

void FooterMenuManager::ClickOnHomeButton() {
    if (Selected(2)) return;
    currentMenuState = MenuState::Home;
    HideAllSubMenus();
}

void FooterMenuManager::Update() {
    timers.Accrue(on_, inMenu, currentMenuState, time().deltaTime);
}

// While the bar is on, the shops' footer buttons open exactly while the start-up lets their
// shops show (once the player has got that far).
void FooterMenuManager::LateUpdate() {
    if (!on_) return;
    auto follow = [](ButtonFooterMenu* b, const std::function<bool()>& active) {
        // Without a button or a function to ask, the lock stays as it is.
        if (!b || !active) return;
        const bool locked = !active();
        // Acts only on a change, so SetLockedOrNot does not run again every frame.
        if (b->IsLocked() != locked) b->SetLockedOrNot(locked);
    };
    follow(buttonsFooterMenu[1], weaponsShopActive);
    follow(buttonsFooterMenu[3], holeShopActive);
    // The store and the shops have close buttons of their own: once the selected menu has
    // closed that way the bar is home again, so its button opens the menu on the next tap.
    if (!inMenu || !FooterMenuIsOn()) return;
    bool closed = false;
    // A shop must report itself open by the first check after its open callback, or the bar
    // returns to home at once. With no function or panel to ask, the menu never counts as closed.
    switch (currentMenuState) {
        case MenuState::Shop: closed = iapShopPanel && !iapShopPanel->activeSelf(); break;
        case MenuState::Weapons: closed = weaponsShopOpen && !weaponsShopOpen(); break;
        case MenuState::Skins: closed = holeShopOpen && !holeShopOpen(); break;
        case MenuState::Home: break;
    }
    if (!closed) return;
    currentMenuState = MenuState::Home;
    SelectOnly(static_cast<int>(MenuState::Home));
}

void FooterMenuManager::OnApplicationFocus(bool focused) {
    if (focused) return;
    // TakeReport also resets the timers, so no second is reported twice. Timers still at zero are
    // sent too.
    for (const auto& [event, seconds] : timers.TakeReport()) AdsAnalyticsService::Instance().DesignEvent(event, seconds);
}

}  // namespace sh::game
