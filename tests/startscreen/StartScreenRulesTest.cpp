// Which start-screen buttons show for the player's launch, session, onboarding and progress.

#include <gtest/gtest.h>

#include "game/startscreen/StartScreenRules.h"

namespace sh::game::startscreen {
namespace {

// An ordinary later launch with the onboarding done, at session 7.
StartScreenInput Returning() {
    // Fields not set here keep the defaults of StartScreenInput. The tests change a copy of this
    // baseline one or two fields at a time, so a difference in the layout can be put down to those
    // fields.
    StartScreenInput in;
    in.session = 7;
    in.unlockPlays = 5;
    in.maxUnlockedLevel = 6;
    in.tutorialLevelComplete = true;
    return in;
}

// Each row pairs an input with the layout flags expected for it. Most inputs sit next to another
// that differs in a single field, so that the pair pins down the rule between them.
TEST(StartScreenRules, WhatEachLaunchShows) {
    struct Case {
        const char* name;
        StartScreenInput in;
        bool store, holeShop, weaponShop, wheel, chest, powerups, intro, launchDone;
    };
    // Session 2, the same as the next input, so the two rows differ only by firstLaunch. That flag
    // alone hides the weapon shop and asks for the launch to be saved as done.
    StartScreenInput first = Returning();
    first.firstLaunch = true;
    first.session = 2;
    StartScreenInput second = Returning();
    second.session = 2;
    // Still at session 7 with five plays, so what this row hides is hidden by the onboarding and
    // not by a low session number. The weapon shop stays.
    StartScreenInput learning = Returning();
    learning.onboardingDone = false;
    // Sessions 5, 6 and 7 surround the power-up rule: none at 5, the panel with its introduction
    // at 6, the panel alone at 7.
    StartScreenInput five = Returning();
    five.session = 5;
    StartScreenInput six = Returning();
    six.session = 6;
    // Two and three plays are the two sides of the limit for the hole skins; the other buttons are
    // the same in both rows.
    StartScreenInput fewPlays = Returning();
    fewPlays.unlockPlays = 2;
    StartScreenInput threePlays = Returning();
    threePlays.unlockPlays = 3;
    StartScreenInput early = Returning();
    early.maxUnlockedLevel = 1;
    StartScreenInput chest = Returning();
    chest.treasureChestKeyFrequency = 3;
    // Session 5 shows the wheel in the row for five, so here it is the iteration of 1 that holds
    // it back until session 6.
    StartScreenInput wheelLater = Returning();
    wheelLater.fortuneWheelIteration = 1;
    wheelLater.session = 5;
    // The copies build on each other: this one keeps the iteration of 1, and the next one also
    // keeps session 6. Changing wheelLater above this line changes all three rows.
    StartScreenInput wheelLaterOnSix = wheelLater;
    wheelLaterOnSix.session = 6;
    // With the iteration at its default, unfinished onboarding hides the wheel; with 1 it does
    // not. The power-ups and their introduction stay hidden even though this is session 6.
    StartScreenInput wheelWhileLearning = wheelLaterOnSix;
    wheelWhileLearning.onboardingDone = false;
    // Rows are filled by position and copy their input. A new flag in Case needs a value at the
    // same place in every row, and an input must be complete before this point.
    const Case cases[] = {
        // name                                  store  hole  weap   wheel  chest  pups   intro  done
        {"first ordinary launch hides the shops", first, false, false, false, false, false, false, false, true},
        {"session 2 keeps store and wheel away", second, false, false, true, false, false, false, false, false},
        {"onboarding not done", learning, false, false, true, false, false, false, false, false},
        {"session 5: no power-ups yet", five, true, true, true, true, false, false, false, false},
        {"session 6: power-ups and their introduction", six, true, true, true, true, false, true, true, false},
        {"session 7: power-ups", Returning(), true, true, true, true, false, true, false, false},
        {"hole skins wait for three plays", fewPlays, true, false, true, true, false, true, false, false},
        {"three plays open the hole skins", threePlays, true, true, true, true, false, true, false, false},
        {"weapon skins after the second level", early, true, true, false, true, false, true, false, false},
        {"the chest with its keys on", chest, true, true, true, true, true, true, false, false},
        {"a later wheel waits for its session", wheelLater, true, true, true, false, false, false, false, false},
        {"the later wheel at its session", wheelLaterOnSix, true, true, true, true, false, true, true, false},
        {"the later wheel comes while learning too", wheelWhileLearning, false, false, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StartScreenLayout l = LayOutStartScreen(c.in);
        EXPECT_EQ(l.storeButton, c.store);
        EXPECT_EQ(l.holeSkinShop, c.holeShop);
        EXPECT_EQ(l.weaponSkinShop, c.weaponShop);
        EXPECT_EQ(l.wheelButton, c.wheel);
        EXPECT_EQ(l.chestButton, c.chest);
        EXPECT_EQ(l.powerupPanel, c.powerups);
        EXPECT_EQ(l.powerupIntroduction, c.intro);
        EXPECT_EQ(l.saveLaunchDone, c.launchDone);
        // These two have no column because they are the same for every row: none of the inputs is
        // the tutorial level or a bonus level.
        EXPECT_TRUE(l.upgradePanel);
        EXPECT_FALSE(l.tutorialCanvas);
    }
}

// The video shows only if it has not been removed and the tutorial is not yet done. Otherwise the
// zoom button and the canvas take its place, so exactly one of the two forms is on screen.
TEST(StartScreenRules, TheTutorialLevelShowsItsVideoOrItsCanvasAndNothingToBuy) {
    struct Case {
        bool removeVideo, tutorialDone;
        bool video;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.removeVideo << c.tutorialDone);
        StartScreenInput in;
        in.isLevel0 = true;
        // The first launch and the footer bar are switched on so that the last two expectations
        // mean something: the tutorial level has to override both.
        in.firstLaunch = true;
        in.footerMenu = true;
        in.removeTutorialVideo = c.removeVideo;
        in.tutorialLevelComplete = c.tutorialDone;
        const StartScreenLayout l = LayOutStartScreen(in);
        EXPECT_EQ(l.videoTutorial, c.video);
        EXPECT_EQ(l.zoomButton, !c.video);
        EXPECT_EQ(l.tutorialCanvas, !c.video);
        EXPECT_FALSE(l.upgradePanel || l.holeSkinShop || l.weaponSkinShop || l.storeButton || l.powerupPanel);
        EXPECT_FALSE(l.footerMenu) << "no footer bar on the tutorial level";
        EXPECT_FALSE(l.saveLaunchDone) << "the first launch is the first ordinary level's";
    }
}

TEST(StartScreenRules, BonusLevelsAndTheFooterBar) {
    // The same input without the bonus flag shows the upgrade panel, as the session 7 row of the
    // first test proves.
    StartScreenInput bonus = Returning();
    bonus.isBonusLevel = true;
    EXPECT_FALSE(LayOutStartScreen(bonus).upgradePanel);
    StartScreenInput footer = Returning();
    footer.footerMenu = true;
    const StartScreenLayout l = LayOutStartScreen(footer);
    EXPECT_TRUE(l.footerMenu);
    EXPECT_FALSE(l.storeButton) << "the bar has the store";
    EXPECT_TRUE(l.starterPackAndDailyRewards);
    // The bar's first launch still checks the starter pack and the daily rewards.
    footer.firstLaunch = true;
    EXPECT_TRUE(LayOutStartScreen(footer).starterPackAndDailyRewards);
    // Differs from the footer input above only by the missing bar, so it is the bar that brings
    // the check on a first launch.
    StartScreenInput plain = Returning();
    plain.firstLaunch = true;
    EXPECT_FALSE(LayOutStartScreen(plain).starterPackAndDailyRewards);
}

}  // namespace
}  // namespace sh::game::startscreen
