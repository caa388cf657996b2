#pragma once
// Which buttons the start screen shows between two attempts, as plain code: by the level
// (tutorial, bonus), the launch (the first ordinary start-up), the session count, whether the
// upgrade onboarding is done, the player's progress and the test settings.

namespace sh::game::startscreen {

struct StartScreenInput {
    bool isLevel0 = false;
    bool isBonusLevel = false;
    bool firstLaunch = false;  // "IsFirstLaunch" still 1: the first start-up of an ordinary level
    int session = 0;           // "GameSessions" of this start-up
    bool onboardingDone = true;
    int unlockPlays = 0;       // "UnlockPlays"
    int maxUnlockedLevel = 0;  // the frontier
    bool tutorialLevelComplete = false;
    // Test settings.
    bool footerMenu = false;
    bool removeTutorialVideo = false;
    int fortuneWheelIteration = 0;
    int treasureChestKeyFrequency = 0;
    int powerupOnboarding = 6;  // the controller's session of the power-up introduction
};

struct StartScreenLayout {
    bool upgradePanel = false;
    bool footerMenu = false;
    bool storeButton = false;
    bool wheelButton = false;
    bool chestButton = false;
    bool holeSkinShop = false;
    bool weaponSkinShop = false;
    bool powerupPanel = false;
    bool powerupIntroduction = false;
    bool tutorialCanvas = false;
    bool videoTutorial = false;
    bool zoomButton = true;
    bool starterPackAndDailyRewards = false;  // the store's starter-pack check and the daily rewards
    bool saveLaunchDone = false;              // "IsFirstLaunch" = 0 is saved
};

StartScreenLayout LayOutStartScreen(const StartScreenInput& in);

}  // namespace sh::game::startscreen
