/*
 * Decides what a tap does and adds up the time per menu, without touching any engine object. The
 * manager acts on the returned FooterTap and sends the report's pairs as events.
 */
#include "game/footer/FooterMenuRules.h"

namespace sh::game::footer {

FooterTap ResolveTap(int index, bool locked) {
    FooterTap tap;
    if (index < 0 || index >= kButtonCount) return tap;
    if (locked) {
        tap.shakeLock = true;
        return tap;
    }
    static const char* const kEvents[] = {"FooterMenu:ShopPressed", "FooterMenu:WeaponsSkinsPressed",
                                          "FooterMenu:HomePressed", "FooterMenu:HoleSkinsPressed"};
    // The table has four names for five buttons, so the test keeps index 4 from reading past its
    // end.
    if (index < 4) tap.event = kEvents[index];
    tap.select = index;
    return tap;
}

void FooterTimers::Accrue(bool footerOn, bool inMenu, MenuState state, float dt) {
    if (!footerOn) return;
    if (inMenu) {
        // The enum value is the array index, so MenuState must stay within 0 to 3.
        menuStatesTimers[static_cast<size_t>(state)] += dt;
        inMenuTimer += dt;
    } else {
        inGameplayTimer += dt;
    }
}

std::vector<std::pair<std::string, float>> FooterTimers::TakeReport() {
    // Copied out before the reset below clears the timers.
    std::vector<std::pair<std::string, float>> out = {
        {"FooterMenu:TimeSpent:Shop", menuStatesTimers[0]},
        {"FooterMenu:TimeSpent:WeaponsSkins", menuStatesTimers[1]},
        {"FooterMenu:TimeSpent:Home", menuStatesTimers[2]},
        {"FooterMenu:TimeSpent:HoleSkins", menuStatesTimers[3]},
        {"FooterMenu:TimeSpent:Menu", inMenuTimer},
        {"FooterMenu:TimeSpent:Gameplay", inGameplayTimer},
    };
    *this = FooterTimers{};
    return out;
}

}  // namespace sh::game::footer
