#pragma once
// The footer bar's decisions as plain code: what a tap on each of its five buttons does, and
// the time spent in each menu and in play, reported when the player leaves the application.

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace sh::game::footer {

// The menus the bar switches between, by button index (button 4 is always locked).
enum class MenuState { Shop = 0, Weapons = 1, Home = 2, Skins = 3 };
inline constexpr int kButtonCount = 5;
inline constexpr int kAlwaysLockedButton = 4;

// A tap on button `index`: a locked button only shakes its padlock; the others send their
// "Pressed" event (even when already selected) and become the selected one.
struct FooterTap {
    bool shakeLock = false;
    std::string event;  // empty: none
    int select = -1;    // the button to mark selected; -1: the selection stays
};
FooterTap ResolveTap(int index, bool locked);

// Seconds in each menu while the bar shows, with the bar shown, and with it hidden.
struct FooterTimers {
    std::array<float, 4> menuStatesTimers{};
    float inMenuTimer = 0;
    float inGameplayTimer = 0;

    // One frame of `dt` seconds (nothing while the bar is switched off).
    void Accrue(bool footerOn, bool inMenu, MenuState state, float dt);
    // The six "FooterMenu:TimeSpent:..." events with their seconds, in order; the timers start
    // again from zero.
    std::vector<std::pair<std::string, float>> TakeReport();
};

}  // namespace sh::game::footer
