#include "game/startscreen/StartScreenRules.h"

namespace sh::game::startscreen {

StartScreenLayout LayOutStartScreen(const StartScreenInput& in) {
    StartScreenLayout out;
    // The layout every start-up begins from: the upgrades outside bonus levels, the footer bar
    // outside the tutorial level, both shops, and no wheel, chest or store button yet.
    out.upgradePanel = !in.isBonusLevel;
    out.footerMenu = in.footerMenu && !in.isLevel0;
    out.holeSkinShop = out.weaponSkinShop = true;

    if (in.isLevel0) {
        // The tutorial level: the video first (unless it is switched off or was seen), or
        // the playable tutorial's canvas; nothing to buy.
        out.videoTutorial = !in.removeTutorialVideo && !in.tutorialLevelComplete;
        out.zoomButton = !out.videoTutorial;
        out.tutorialCanvas = !out.videoTutorial;
        out.upgradePanel = false;
        out.holeSkinShop = out.weaponSkinShop = false;
        return out;
    }

    if (in.firstLaunch) {
        // The first ordinary level teaches the upgrades: no shops or power-ups to distract.
        out.starterPackAndDailyRewards = in.footerMenu;
        out.holeSkinShop = out.weaponSkinShop = false;
        out.saveLaunchDone = true;
        return out;
    }

    out.starterPackAndDailyRewards = in.footerMenu;
    out.weaponSkinShop = in.maxUnlockedLevel > 1;
    if (in.session != 2 && in.onboardingDone) {
        out.storeButton = !in.footerMenu;
        out.starterPackAndDailyRewards = true;
        out.wheelButton = in.fortuneWheelIteration == 0;
        out.chestButton = in.treasureChestKeyFrequency != 0;
        out.powerupPanel = in.session >= in.powerupOnboarding;
        out.powerupIntroduction = in.session == in.powerupOnboarding;
        out.holeSkinShop = in.unlockPlays > 2;
    } else {
        out.holeSkinShop = false;
    }
    if (in.fortuneWheelIteration != 0) out.wheelButton = in.session >= in.powerupOnboarding;
    return out;
}

}  // namespace sh::game::startscreen
