// The footer bar's taps and its time accounting.

#include <gtest/gtest.h>

#include "game/footer/FooterMenuRules.h"

namespace sh::game::footer {
namespace {

TEST(FooterMenuRules, EachTapSendsItsEventAndSelectsItsButtonUnlessLocked) {
    struct Case {
        int index;
        bool locked;
        bool shake;
        const char* event;
        int select;
    } cases[] = {
        {0, false, false, "FooterMenu:ShopPressed", 0},
        {1, false, false, "FooterMenu:WeaponsSkinsPressed", 1},
        {2, false, false, "FooterMenu:HomePressed", 2},
        {3, false, false, "FooterMenu:HoleSkinsPressed", 3},
        {1, true, true, "", -1},  // a padlocked menu shakes and stays as it was
        {4, true, true, "", -1},
        {5, false, false, "", -1},  // no such button
        {-1, false, false, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const FooterTap tap = ResolveTap(c.index, c.locked);
        EXPECT_EQ(tap.shakeLock, c.shake);
        EXPECT_EQ(tap.event, c.event);
        EXPECT_EQ(tap.select, c.select);
    }
}

TEST(FooterMenuRules, TimeGoesToTheSelectedMenuWhileShownAndToPlayWhileHidden) {
    FooterTimers t;
    t.Accrue(false, true, MenuState::Shop, 5);  // the bar switched off counts nothing
    t.Accrue(true, true, MenuState::Home, 1.5f);
    t.Accrue(true, true, MenuState::Shop, 2);
    t.Accrue(true, true, MenuState::Skins, 0.25f);
    t.Accrue(true, false, MenuState::Skins, 10);
    const auto report = t.TakeReport();
    const std::vector<std::pair<std::string, float>> expected = {
        {"FooterMenu:TimeSpent:Shop", 2},     {"FooterMenu:TimeSpent:WeaponsSkins", 0},
        {"FooterMenu:TimeSpent:Home", 1.5f},  {"FooterMenu:TimeSpent:HoleSkins", 0.25f},
        {"FooterMenu:TimeSpent:Menu", 3.75f}, {"FooterMenu:TimeSpent:Gameplay", 10},
    };
    EXPECT_EQ(report, expected);
    // The next report holds only what came after this one.
    t.Accrue(true, true, MenuState::Weapons, 1);
    const auto next = t.TakeReport();
    EXPECT_EQ(next[1].second, 1);
    EXPECT_EQ(next[0].second, 0);
    EXPECT_EQ(next[5].second, 0);
}

}  // namespace
}  // namespace sh::game::footer
