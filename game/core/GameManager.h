#pragma once
// The game controller of the game scene, reached everywhere through `gm`: prepares the level
// the level sequence built, starts play on the first touch outside the upgrade buttons, runs
// the level timer, notices the end of play and reloads the scene for the next attempt. It also
// owns the gateway for rewarded ads and the session and pause bookkeeping.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "game/config/GameLayers.h"
#include "game/core/RewardedAdGateway.h"
#include "game/core/TimerDisplay.h"
#include "game/shootout/Weapon.h"

namespace sh {
class GameObject;
class Joystick;
class ObjectPool;
class Text;
}  // namespace sh

namespace sh::game {

class Weapon;
class CurrencyManager;
class Timeline;
class WeaponCollectionProgressBar;
class UnlockWeaponSprites;
class UpgradePanel;
class PlayerController;
class WeaponSizeChecker;
class CameraController;
class LevelManager;
class UpgradeSource;
class LevelMenuSeam;

class GameManager : public Behaviour {
public:
    static GameManager* gm;
    static constexpr float sizeUpScale = 0.08f;
    static constexpr std::array<float, 4> upgradeScales = {0.12f, 0.16f, 0.25f, 0.35f};
    static constexpr float holeForceMultiplier = 1.2f;

    // Save keys.
    static constexpr const char* KEY_LEVEL_ATTEMPTS = "LevelAttempts";
    static constexpr const char* KEY_GAME_SESSIONS = "GameSessions";
    static constexpr const char* KEY_SESSION = "Session";
    static constexpr const char* KEY_FIRST_LAUNCH_TIME = "FirstLaunchTime";
    static constexpr const char* KEY_LOGOUT_TIME = "LogoutTime";
    static constexpr const char* KEY_PAUSE_TIME = "PauseTime";
    static constexpr const char* KEY_RESTART_TIME_STAMP = "RestartTimeStamp";
    static constexpr const char* KEY_LEVEL0 = "Level0";
    static constexpr const char* KEY_TUTORIAL_LEVEL_COMPLETE = "TutorialLevelComplete";
    static constexpr const char* KEY_CURRENT_BOSS_LEVEL = "CurrentBossLevel";
    static constexpr const char* KEY_BOSS_LEVEL_ACTIVE = "BossLevelActive";
    static constexpr const char* TrialSkinLevel = "TrialSkinLevel";
    static constexpr const char* ChestKeyLevel = "ChestKeyLevel";
    static constexpr const char* KEY_REVIVES_OWNED = "RevivesOwned";
    static constexpr const char* KEY_SIZE_TEST = "Lala";
    static constexpr const char* KEY_ATTEMPTS = "attempts";
    static constexpr const char* KEY_COINS = "Coins";
    static constexpr const char* KEY_DIAMONDS = "Diamonds";
    // The interface layer whose elements keep a press from starting play.
    static constexpr const char* kUpgradeButtonLayer = layers::kUpgradeButtonName;

    // Tuning (scene values).
    int sizeTestLevel = -1;
    float holeProgression = 1.4f;
    float holeSpeed = 1.3f;
    int gemsReward = 2;
    int gemsFrequency = 3;
    int rvGems = 2;
    std::vector<int> upgradeRequirement = {12, 40, 60, 84, 110, 140, 170, 200, 230, 260};
    float playerHoleSizeUpThreshold = 300;
    std::vector<int> bonusLevelHoleSizeLevels = {0};
    std::vector<int> powerRequiredList = {60};
    int level0_reward = 0;
    float level0_multiplier = 1;
    bool isFuelBased = false;
    float reviveTimer = 5;
    float noThanksDelay = 1.5f;  // seconds before an offer's decline button shows
    int powerupOnboarding = 6;   // the session count from which the power-up panel shows
    float time = 30;
    float gravity = 10;
    int percentBeforeRevive = -1;
    // The scene's value of the test setting `boss_battle_needs_rv` (the test settings carry it
    // when they exist): boss levels wait for the claim.
    bool bossBattleNeedsRv = false;

    // Level state.
    bool isLevel0 = false;
    bool isBonusLevel = false;
    bool isBossLevel = false;
    int bossLevelFrequency = 0;
    bool canStartGameplay = false;
    bool _hasGameStarted = false;
    bool started = false;
    bool gameOver = false;
    bool isGameplayDone = false;
    bool isRoundDone = false;
    bool canCollectWeapons = false;
    bool isWin = false;
    bool canShopShop = false, canShowWeaponShop = false;
    bool isVip = false;
    bool SkippedBossBattle = false;
    bool hasPlayerRevived = false;  // the running finish must stop: play resumed
    bool isReviveGranted = false;   // a revive was taken this attempt: no second offer
    bool wasMagnetActive = false, wasMagnetSuper = false;  // the magnet at time-out
    bool targetPowerReached = false;
    bool isHoleSkinTrialActive = false;
    bool timeup = false;  // how play ended
    int powerRequiredForThisLevel = 0;
    int maxLevelPower = 0;
    float percentCompleted = 0;

    // Timer state.
    float _totalTime = 0;
    float _tempTime = 0;
    bool isTimerBeeping = false;
    bool hasColorChanged = false;

    // Statistics.
    float gameplayDuration = 0;
    float totalGameplayInSeconds = 0;
    int _timeSpentInIAPStore = 0;
    int timeSinceLastSession = 0;
    int currentSession = 0;

    // Collections.
    std::map<std::string, std::vector<Weapon*>> weaponsOnLevel;
    std::map<std::string, std::vector<Weapon*>> weaponsEaten;
    std::vector<int> weaponsCount = std::vector<int>(13, 0);
    std::vector<float> weaponWiseDamage = std::vector<float>(13, 0.0f);
    // Play is over (true: the timer ran out); the finish sequence takes it from here. With no
    // listener the plain end state opens.
    Signal<bool> onPlayEnded;
    // For the ad pacing and the rating prompt: the player leaves the end screen for the next
    // attempt, and a restart (true after a win).
    Signal<> onLeavingEndScreen;
    Signal<bool> onRestart;
    // Start-up found a boss level that waits for a claim: the claim panel opens.
    Signal<> onBossLevelClaimOffered;
    // Start-up has laid the level out and is about to accept the first touch (the word hunt
    // starts its level here); and play resumed after a revive.
    Signal<> onStartUpDone;
    Signal<> onRevived;
    // Start-up steps the areas around the level take part in: the level is set (timer, perks;
    // the power-ups restore what was on), then the start screen is laid out for the session
    // count (the power-up panel, the onboarding, the combo offer). Play start follows.
    Signal<> onLevelPrepared;
    Signal<int> onStartScreenReady;
    // The start screen's first layout, right after the session count (the footer bar shows),
    // and play starts.
    Signal<> onStartScreenLayout;
    // The tutorial level's screen is set up (the video on a fresh install, or the playable
    // tutorial's canvas), just before "GameLaunched".
    Signal<> onTutorialScreen;
    Signal<> onPlayStarted;
    // Whether the hole-skin shop is on with a skin to try (set by the shop's wiring).
    std::function<bool()> trialSkinAvailable;

    // Scene wiring.
    PlayerController* pc = nullptr;
    CameraController* cam = nullptr;
    LevelManager* levelManager = nullptr;
    LevelMenuSeam* levelMenuManager = nullptr;  // the level menu, when the scene has one
    WeaponSizeChecker* weaponSizeChecker = nullptr;
    UpgradeSource* timerUpgrade = nullptr;
    UpgradeSource* sizeUpgrade = nullptr;
    UpgradeSource* powerUpgrade = nullptr;
    Joystick* joystick = nullptr;
    ObjectPool* pool = nullptr;
    TimerDisplay timerDisplay;
    GameObject* startPanel = nullptr;  // the start screen's layer over the level
    GameObject* upgradePanel = nullptr;
    GameObject* restartButton = nullptr;
    GameObject* zoomButton = nullptr;
    GameObject* endPanel = nullptr;  // "time's up" / "level cleared"
    Text* endTitle = nullptr;
    Text* bonusLevelText = nullptr;
    Text* timerUpgradeText = nullptr;  // the floating "+Ns" beside the timer
    GameObject* timelineRoot = nullptr;
    CurrencyManager* coinManager = nullptr;
    CurrencyManager* diamondManager = nullptr;
    Timeline* timeline = nullptr;
    WeaponCollectionProgressBar* progressBar = nullptr;
    UnlockWeaponSprites* unlockWeaponSprites = nullptr;
    // The scene's three timelines; `TimelineIteration` picks the one shown (2: B, 1: A, else
    // the default), and `timeline`, `progressBar`, `unlockWeaponSprites` and `timelineRoot`
    // are the picked one's.
    struct TimelineSet {
        GameObject* root = nullptr;
        Timeline* timeline = nullptr;
        WeaponCollectionProgressBar* progressBar = nullptr;
        UnlockWeaponSprites* unlockWeaponSprites = nullptr;
    };
    TimelineSet _defaultTimeline, _timelineA, _timelineB;
    // Shows only the timeline the test settings pick; a timeline picked after the level was
    // laid out is brought up to it.
    void EnableCorrectTimeline();
    UpgradePanel* upgradePanelController = nullptr;

    // Derived values.
    int visualLevelNumber() const;
    int LevelAttempts() const;
    void SetLevelAttempts(int value);

    // Play.
    void Play();
    void CheckForLevelComplete();
    void GameOver(bool timeup);
    void LevelComplete();
    void UpdateTimer();
    // A revive was granted: `seconds` go on the timer, which restarts with its fill; the magnet
    // that was on at time-out comes back, and the hole, joystick and buttons play again.
    void ResumeAfterRevive(float seconds);

    // Restart.
    void RestartGame();
    void RestartGameClicked();
    void RestartGameForCustomLevel();
    // The island map covers the home screen: every object of `_sagaMapCanvases` is shown
    // exactly when the map is not.
    void SetCanvasesForSagaMap(bool isSagaMapActive);
    std::vector<GameObject*> _sagaMapCanvases;
    void ShowISAndThenRestartGame();
    // The level's outcome, saved once when play ends: after a win (or any bonus level) the
    // next level, after a loss one more attempt. A player who leaves on the end state keeps it.
    void SaveLevelOutcome();
    // The end state's button: the scene reloads for the next attempt.
    void ContinueAfterEnd();

    // Rewarded ads: the callback runs once, when the service reports the reward. Its
    // availability listeners are `rewardedAds.OnRVAvailabiltyChanged`.
    RewardedAdGateway rewardedAds;
    void ShowRV(std::function<void()> callback, std::string placementID) {
        rewardedAds.Show(std::move(callback), placementID);
    }
    void RVSuccessCallback() { rewardedAds.OnRewarded(); }
    bool CheckForRvOrHighValueAdAvailable() const { return rewardedAds.AdAvailable(); }
    bool IsWaitingForRvAvailability() const { return rewardedAds.Polling(); }

    void TrackResourceEvent(int flowType, const std::string& currency, float amount,
                            const std::string& itemType, const std::string& itemId);
    bool IsPointerOnUI() const;
    // True the first time the attempt's total power reaches the level's required power.
    bool ReachTargetPower(float totalPower);
    // Per-kind count of swallowed weapons (weapon level 1..13).
    void WeaponsOfEachType(int weaponLevel);
    // Per-kind power swallowed this attempt (`weaponWiseDamage`, what the boss battle deals).
    void AddWeaponDamage(int weaponLevel, float power);
    // The weapon data's template of a kind; null when the kind is not listed.
    GameObject* FetchWeaponByType(WeaponType type) const;
    const WeaponDataContainer* weaponData = nullptr;
    // Extra seconds on the running timer (hourglass reward, timer perk); none once play ended.
    void AddTime(float seconds);
    // The hole skin's perks: the previous perk comes off before the new one goes on, so a
    // perk applied twice counts once.
    void UpdateTimerPerk(float perkValue);
    void UpdateSpeedPerk(float perkValue);
    // Refreshes the three upgrade buttons (the balance changed).
    void updateUpgradeVisuals();
    // A completed level puts the timer, size and power upgrades back to level 1 (the finish
    // sequence calls it).
    void ResetUpgradesToLevelOne();
    // The timer upgrade rose a level on the start screen: its gain goes on the timer, which
    // pulses and shows "+Ns"; the upgrade sound and event follow.
    void UpgradeTimer();
    // The power upgrade: the hole's power modifier takes its value (at play start and after a
    // purchase); a purchase also sends its upgrade event.
    void UpgradePower();
    void UpgradePowerOnClick();

    // Level banners, raised for the views the wiring connects: the boss banner when the boss
    // lands (with `boss_battle_animate_banner`), the bonus banner when a bonus level starts
    // (there is no level menu yet to hold it back).
    Signal<> onBossLevelBanner, onBonusLevelBanner;
    void AnimateBossLevelBanner();
    void AnimateBonusLevelBanner();

    // The power-ups act through these. A magnet bought before play switches on at play start.
    bool canEnableMagnet = false;
    bool _arePowerupsActive = false;  // the power-up panel was on screen at play start
    void ActivateMagnet(bool isSuper);
    void ActivateSpeed(bool isSuper, float speedPowerupValue);
    // Seconds on the timer at once (a power-up restored at level start) ...
    void ActivateTimerInstant(bool isSuper, float timerPowerupValue);
    // ... or with the timer's "+Ns" and its fill restarted over the new time.
    void ActivateTimer(bool isSuper, float timerPowerupValue);

    // The bonus level's "LEVEL n" banner in the current language.
    void RefreshBonusLevelText();
    // The timer upgrade gained a level on the start screen: the level timer follows it.
    void OnTimerUpgraded();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    bool StartUpDone() const { return startUpDone_; }

private:
    bool outcomeSaved_ = false;
    Routine StartUp();
    void ApplyHoleGrowthScaling();
    void CountSession();
    void ShowEndState();
    void PublishState();

    bool startUpDone_ = false;
};

}  // namespace sh::game
