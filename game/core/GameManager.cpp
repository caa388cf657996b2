/*
 * Runs one play of a level, from scene start-up to the end state and the scene reload that begins
 * the next. Start launches the StartUp coroutine, which prepares timeline, boss state, hole size
 * and clocks, and then canStartGameplay lets Update take the first press. Play starts the
 * repeating timers; running out of time or finishing the level leads to GameOver, and
 * ContinueAfterEnd saves the outcome and reloads through RestartGame. Other code joins in through
 * signals, and a listener on onPlayEnded replaces the built-in end state. The fields time,
 * _totalTime and _tempTime are set together at the start and must stay consistent.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/motion/Motion.h"
#include "engine/time/UtcClock.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/CameraComponent.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/CameraController.h"
#include "game/core/FullScreenAdPause.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelMenuSeam.h"
#include "game/core/LevelProgressBar.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionTracker.h"
#include "game/core/UpgradeSource.h"
#include "game/economy/UpgradePanel.h"
#include "game/hole/HoleGrowth.h"
#include "game/hole/LevelPickups.h"
#include "game/hole/PlayerController.h"
#include "game/qa/StateDump.h"
#include "game/services/AudioManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/Feedback.h"

namespace sh::game {

GameManager* GameManager::gm = nullptr;

namespace {
AdsAnalyticsService& Service() {
    return AdsAnalyticsService::Instance();
}
// Ten minutes. 599,999 ms away still counts as a plain resume in OnApplicationPause, 600,000 ms
// goes to SessionTracker.
constexpr int64_t kNewSessionMs = 600 * 1000;
}  // namespace

int GameManager::visualLevelNumber() const {
    return LevelIndicesHelper::GetVisibleLevelIndex(levelManager ? levelManager->level : 0);
}

int GameManager::LevelAttempts() const {
    return LoadIntInRange(KEY_LEVEL_ATTEMPTS, 1, 1, kMaxSavedCount);
}
void GameManager::SetLevelAttempts(int value) {
    SaveManager::SaveInt(KEY_LEVEL_ATTEMPTS, value);
}

// Creation.

void GameManager::Awake() {
    ClaimSceneInstance(gm, this);
    if (!SaveManager::KeyExists(KEY_FIRST_LAUNCH_TIME))
        SaveManager::SaveDate(KEY_FIRST_LAUNCH_TIME, UtcClock::NowMs());
    // 60 fps, no vsync, single touch and no sleep are the platform's settings here. An ad
    // still open from the last level keeps the game held until it ends.
    FullScreenAdPause::Ensure(world());
    if (!FullScreenAdPause::IsPaused()) world().clock().SetTimeScale(1);
    _totalTime = time;
    gameplayDuration = totalGameplayInSeconds = 0;
    InvokeRepeating("UpdateTotalSeconds", 1, 1, [this] { totalGameplayInSeconds += 1; });
    rewardedAds.Start(*this);
    PublishState();
}

void GameManager::OnDestroy() {
    rewardedAds.Stop();
    // The published functions capture this, so they have to be withdrawn before the object is
    // gone.
    StateDump::Withdraw(this);
    ReleaseInstance(gm, this);
}

// Hands over functions that read the fields instead of their present values, so publishing once in
// Awake is enough even while levelManager and pc are still null; -1 or 0 stands in for them until
// then.
void GameManager::PublishState() {
    StateDump::Publish(this, "levelIndex", [this] {
        return StateDump::Value(static_cast<int64_t>(levelManager ? levelManager->level : -1));
    });
    StateDump::Publish(this, "patternIndex", [this] {
        return StateDump::Value(static_cast<int64_t>(levelManager ? levelManager->levelIndex : -1));
    });
    StateDump::Publish(this, "timer", [this] { return StateDump::Value(static_cast<double>(time)); });
    StateDump::Publish(this, "power",
                       [this] { return StateDump::Value(static_cast<double>(pc ? pc->totalPower : 0)); });
    StateDump::Publish(this, "powerRequired",
                       [this] { return StateDump::Value(static_cast<int64_t>(powerRequiredForThisLevel)); });
    StateDump::Publish(this, "holeSizeStep",
                       [this] { return StateDump::Value(static_cast<int64_t>(pc ? pc->holeLevel : 0)); });
    StateDump::Publish(this, "weaponsLeft", [this] {
        return StateDump::Value(static_cast<int64_t>(levelManager ? levelManager->weapons.size() : 0));
    });
    StateDump::Publish(this, "weaponsTotal", [this] {
        return StateDump::Value(static_cast<int64_t>(levelManager ? levelManager->totalWeapons.size() : 0));
    });
    StateDump::Publish(this, "started", [this] { return StateDump::Value(started); });
    StateDump::Publish(this, "gameOver", [this] { return StateDump::Value(gameOver); });
    StateDump::Publish(this, "timeup", [this] { return StateDump::Value(timeup); });
    StateDump::Publish(this, "isWin", [this] { return StateDump::Value(isWin); });
    StateDump::Publish(this, "isLevel0", [this] { return StateDump::Value(isLevel0); });
    StateDump::Publish(this, "isBonusLevel", [this] { return StateDump::Value(isBonusLevel); });
    StateDump::Publish(this, "gameplayDuration",
                       [this] { return StateDump::Value(static_cast<double>(gameplayDuration)); });
}

void GameManager::Start() {
    // Tall screens see a little more of the level.
    const Vec2 screen = Canvas::ScreenSize();
    // A 1080 x 2400 screen has a ratio of 2.22 and gets 10 degrees more; 1080 x 1920 has 1.78 and
    // keeps its view. The width test prevents a division by zero.
    if (screen.x > 0 && screen.y / screen.x > 1.9f)
        if (CameraComponent* main = CameraComponent::Main(world())) main->fieldOfView += 10;
    StartCoroutine(StartUp());
}

// Start-up.

void GameManager::ApplyHoleGrowthScaling() {
    // Both values are scaled in place, so a second call would apply holeProgression twice. StartUp
    // calls this once per scene.
    playerHoleSizeUpThreshold = playerHoleSizeUpThreshold * holeProgression;
    upgradeRequirement = HoleGrowth::ScaleRequirements(upgradeRequirement, holeProgression);
}

void GameManager::CountSession() {
    currentSession = LoadIntInRange(KEY_GAME_SESSIONS, 0, 0, kMaxSavedCount) + 1;
    SaveManager::SaveInt(KEY_GAME_SESSIONS, currentSession);
    SessionTracker::GameStarted(world());
}

// The order matters: the test values are loaded before anything reads them, size levels are
// settled before SetInitialScale, and canStartGameplay comes last because Update ignores input
// until it is set. Objects can go away during a wait, hence the repeated null checks.
Routine GameManager::StartUp() {
    // The level sequence builds the level in its first start step.
    co_await NextFrame();
    co_await NextFrame();
    if (ABTest::instance) ABTest::instance->LoadABTests();
    EnableCorrectTimeline();
    // settings refers either to the live test object or to this local, which lives in the
    // coroutine frame and so outlasts the waits below.
    const ABTestValues defaults;
    const ABTestValues& settings =
        ABTest::instance ? static_cast<const ABTestValues&>(*ABTest::instance) : defaults;

    if (joystick) joystick->dynamic = true;
    bossLevelFrequency = 1;
    if (pc) pc->_hapticDelay = 0.1f;

    const int levelIndex = levelManager ? levelManager->level : 0;
    bool banner = false;
    // With the frequency set to 1 above, every level that is not a bonus level passes the
    // remainder test. The check for at least 1 keeps a zero from being used as the divisor.
    if (!isBonusLevel && bossLevelFrequency >= 1 && levelIndex % bossLevelFrequency == 0) {
        const bool needsRv = ABTest::instance ? settings.boss_battle_needs_rv : bossBattleNeedsRv;
        if (!needsRv || isLevel0) {
            // Level index 1 gets its boss flag only after the level menu's step, further down; the
            // banner is noted now for that purpose.
            if (levelIndex != 1) isBossLevel = true;
            banner = true;
        } else if (SaveManager::LoadInt(KEY_CURRENT_BOSS_LEVEL, -1) == levelIndex) {
            // This level was already offered on an earlier load, so the saved flag decides and the
            // offer is not made again.
            isBossLevel = SaveManager::LoadInt(KEY_BOSS_LEVEL_ACTIVE, 0) == 1;
        } else {
            // First load of this level: it is recorded as not active before the offer goes out, so
            // a reload without a claim finds 0 and plays it as a normal level.
            SaveManager::SaveInt(KEY_CURRENT_BOSS_LEVEL, levelIndex);
            SaveManager::SaveInt(KEY_BOSS_LEVEL_ACTIVE, 0);
            onBossLevelClaimOffered.Emit();
        }
    }

    ApplyHoleGrowthScaling();
    canCollectWeapons = true;
    if (isBonusLevel) {
        if (timeline)
            timeline->Hide();
        else if (timelineRoot)
            timelineRoot->SetActive(false);
        RefreshBonusLevelText();
    }

    // Applied once per save: the stored key blocks it on later loads, so the player's own size
    // upgrades are not overwritten each time. A sizeTestLevel of -1 switches it off.
    if (sizeTestLevel != -1 && !SaveManager::KeyExists(KEY_SIZE_TEST) && sizeUpgrade) {
        sizeUpgrade->SetLevel(sizeTestLevel);
        SaveManager::SaveInt(KEY_SIZE_TEST, 1);
    }
    // Picks an entry of bonusLevelHoleSizeLevels, one for every four levels: indices 0 to 7 give
    // entry 0, 8 to 11 give 1, and high ones stop at the last entry. An empty list yields -1,
    // raised to 0, and the emptiness test below then keeps it from being indexed.
    int band = 0;
    if (levelIndex >= 4)
        band = std::min(levelIndex / 4 - 1, static_cast<int>(bonusLevelHoleSizeLevels.size()) - 1);
    band = std::max(band, 0);
    if (settings.slideLevels) {
        // levelData is read right after this, so the level has to be ready. The size upgrade is
        // only raised to the level's minimum, never lowered; a missing level manager ends the
        // wait.
        co_await WaitUntil([this] { return !levelManager || levelManager->Ready(); });
        if (levelManager && levelManager->levelData && sizeUpgrade &&
            sizeUpgrade->CurrentLevel() < levelManager->levelData->miniSizeUpgrade)
            sizeUpgrade->SetLevel(levelManager->levelData->miniSizeUpgrade);
    }
    if (pc) {
        // Used as it stands when the scene has no size upgrade.
        float s = GameManager::upgradeScales[0];
        if (sizeUpgrade) {
            s = isBonusLevel && !bonusLevelHoleSizeLevels.empty()
                    ? sizeUpgrade->ValueAtLevel(bonusLevelHoleSizeLevels[band])
                    : sizeUpgrade->CurrentValue();
        }
        pc->SetInitialScale(s);
    }

    CountSession();
    onStartScreenLayout.Emit();

    const float timerValue = timerUpgrade ? timerUpgrade->CurrentValue() : time;
    // The clocks get their base value before InitSkinPerks, so a perk that comes in later through
    // UpdateTimerPerk is added to it and not overwritten.
    time = _totalTime = _tempTime = timerValue;
    timerDisplay.ShowTime(time, isFuelBased);

    if (pc) pc->InitSkinPerks();
    ApplyPickupRules(world(), settings, levelIndex, trialSkinAvailable && trialSkinAvailable());
    onLevelPrepared.Emit();
    co_await NextFrame();

    if (isLevel0) {
        // The tutorial is not timed: Play starts no UpdateTimer on level 0, Update burns nothing
        // there, and the timer face is hidden below.
        time = _totalTime = 99999;
        onTutorialScreen.Emit();
        if (timerDisplay.root) timerDisplay.root->SetActive(false);
        Service().DesignEvent("GameLaunched");
    }
    // The level menu's step: its button, its list and the stars of the last play flying in
    // (the start screen waits for them).
    co_await WaitForSeconds(0.1);
    if (levelMenuManager) {
        levelMenuManager->StartHomeScreenStep();
        // The wait holds the address of the field, not the pointer in it, so if the field is set
        // to null meanwhile the condition sees that and ends instead of calling a menu that is
        // gone.
        LevelMenuSeam** menu = &levelMenuManager;
        co_await WaitUntil([menu] { return !*menu || (*menu)->HomeScreenStepDone(); });
    }
    if (banner && levelIndex == 1) isBossLevel = true;
    onStartScreenReady.Emit(currentSession);
    // The stamp was saved by RestartGame. A device clock set back gives a negative span, which
    // counts as 0; 90,500 ms becomes 90 s.
    const int64_t sinceRestart = UtcClock::NowMs() - LoadDateInRange(KEY_RESTART_TIME_STAMP);
    timeSinceLastSession = static_cast<int>(std::max<int64_t>(sinceRestart, 0) / 1000);
    if (isBonusLevel) AnimateBonusLevelBanner();
    onStartUpDone.Emit();
    // An island map that opened by itself keeps play from starting until a level is chosen.
    canStartGameplay = !(levelMenuManager && levelMenuManager->IsMenuActive());
    startUpDone_ = true;
}

void GameManager::EnableCorrectTimeline() {
    const int iteration = ABTest::instance ? ABTest::instance->TimelineIteration : 0;
    TimelineSet& chosen = iteration == 2 ? _timelineB : iteration == 1 ? _timelineA : _defaultTimeline;
    if (!chosen.timeline) return;  // the scene has no such timeline: keep what is shown
    for (TimelineSet* set : {&_defaultTimeline, &_timelineA, &_timelineB})
        if (set->root) set->root->SetActive(set == &chosen);
    // Compared before the assignment below, which would make the two equal. Only a real change
    // needs the level laid out again.
    const bool changed = timeline != chosen.timeline;
    timelineRoot = chosen.root;
    timeline = chosen.timeline;
    progressBar = chosen.progressBar;
    unlockWeaponSprites = chosen.unlockWeaponSprites;
    if (!changed || !levelManager || !levelManager->levelData) return;
    // Picked after the level was laid out: show it the level as the level sequence did.
    timeline->SetLevel(levelManager->level);
    if (progressBar) {
        progressBar->SetAttempt(LevelAttempts(), levelManager->IsCustomLevel());
        progressBar->SetAttackPowerSliderValues(0, static_cast<float>(powerRequiredForThisLevel), 0);
        if (isBonusLevel)
            progressBar->DisableBestAttackPowerSlider();
        else
            levelManager->ShowBestPowerMarker();
    }
    levelManager->SetUnlockableWeaponSprite();
}

// With visible level 7, "LEVEL {0}" becomes "LEVEL 7", and a translation without the placeholder
// gets " 7" appended. That fallback format is also used when the localization service is missing
// or returns nothing.
void GameManager::RefreshBonusLevelText() {
    if (!bonusLevelText || !isBonusLevel) return;
    std::string format =
        LocalizationManager::Instance ? LocalizationManager::Instance->GetTextInCurrentLanguage("LevelNumber") : "";
    if (format.empty()) format = "LEVEL {0}";
    const std::string n = std::to_string(visualLevelNumber());
    if (const size_t at = format.find("{0}"); at != std::string::npos)
        format.replace(at, 3, n);
    else
        format += " " + n;
    bonusLevelText->SetText(format);
}

// Play.

bool GameManager::IsPointerOnUI() const {
    // Only this one layer is asked about, so a press on other interface layers does not count
    // here. A negative layer index counts as no hit.
    const int layer = Layers::NameToLayer(kUpgradeButtonLayer);
    return layer >= 0 && UiSystem::IsPointerOnUI(world(), layer);
}

void GameManager::Update() {
    if (!canStartGameplay) return;
    if (Input::GetKeyDown("R")) {
        RestartGame();
        return;
    }
    const bool press = Input::GetMouseButtonDown();
    if (!started) {
        // The press that starts play also begins the joystick drag, so the player can steer with
        // the same touch without lifting the finger.
        if (press && !IsPointerOnUI()) {
            Service().LevelStarted(visualLevelNumber());
            started = true;
            Play();
            if (joystick) {
                const Vec2 p = Input::pointerPosition(), screen = Input::screenSize();
                // The pointer position is a fraction of the screen and the joystick is given
                // pixels: 0.5 on a width of 1080 becomes 540.
                joystick->BeginDrag({p.x * screen.x, p.y * screen.y});
            }
        }
        return;
    }
    if (gameOver) return;
    if (press && joystick && !UiSystem::PressTakenThisFrame()) {
        const Vec2 p = Input::pointerPosition(), screen = Input::screenSize();
        joystick->BeginDrag({p.x * screen.x, p.y * screen.y});
    }
    if (isFuelBased && pc && pc->isInteracting && !isLevel0) {
        // The field time hides the inherited time() that gives the frame clock, hence the
        // qualified call.
        time -= this->Behaviour::time().deltaTime;
        if (_tempTime - time > 1 || time <= 0) {
            _tempTime -= 1;
            UpdateTimer();
        }
    }
    if (Input::GetKey("Space")) {
        GameOver(true);
        CancelInvoke("UpdateTimer");
    }
}

void GameManager::Play() {
    _hasGameStarted = true;
    _tempTime = time;
    Service().DesignEvent("GamePlay_Started", totalGameplayInSeconds);
    InvokeRepeating("UpdateGameplayDuration", 1, 1, [this] { gameplayDuration += 1; });
    started = true;
    if (startPanel) startPanel->SetActive(false);
    if (upgradePanel) upgradePanel->SetActive(false);
    if (restartButton) restartButton->SetActive(!isLevel0);
    if (!isLevel0) {
        InvokeRepeating("UpdateTimer", 0, 1, [this] { UpdateTimer(); });
        timerDisplay.StartFill(time);
    }
    UpgradePower();
    if (canEnableMagnet && pc) {
        pc->isMagnetActive = true;
        pc->EnableMagnetVfx();
    }
    onPlayStarted.Emit();
}

void GameManager::UpgradePower() {
    // The modifier is a copy of the upgrade's value, so it has to be refreshed after a purchase as
    // well as when play starts.
    if (pc && powerUpgrade) pc->powerPercentModifier = powerUpgrade->CurrentValue();
}

void GameManager::UpgradePowerOnClick() {
    UpgradePower();
    Service().DesignEvent("Upgrade:Level_" + std::to_string(visualLevelNumber()) + ":Attempt_" +
                          std::to_string(LevelAttempts()) + ":Power:UpgradeLevel_" +
                          std::to_string(powerUpgrade ? powerUpgrade->CurrentLevel() : 1));
}

void GameManager::AnimateBossLevelBanner() {
    const bool on = ABTest::instance ? ABTest::instance->boss_battle_animate_banner
                                     : ABTestValues{}.boss_battle_animate_banner;
    if (on) onBossLevelBanner.Emit();
}

void GameManager::AnimateBonusLevelBanner() {
    // Not under the island map: the banner belongs to the level's own start screen.
    if (levelMenuManager && levelMenuManager->IsMenuActive()) return;
    onBonusLevelBanner.Emit();
}

// Outside play the magnet is only noted in canEnableMagnet, and Play switches it on; its effect is
// shown at once in both cases.
void GameManager::ActivateMagnet(bool isSuper) {
    if (!pc) return;
    if (started && !gameOver)
        pc->isMagnetActive = true;
    else
        canEnableMagnet = true;
    pc->isMagnetSuper = isSuper;
    pc->EnableMagnetVfx();
}

void GameManager::ActivateSpeed(bool /*isSuper*/, float speedPowerupValue) {
    if (pc) pc->speedMultiplier = speedPowerupValue;
}

void GameManager::ActivateTimerInstant(bool /*isSuper*/, float timerPowerupValue) {
    time += timerPowerupValue;
    _totalTime += timerPowerupValue;
    _tempTime += timerPowerupValue;
    timerDisplay.ShowTime(time, false);
}

void GameManager::ActivateTimer(bool isSuper, float timerPowerupValue) {
    ActivateTimerInstant(isSuper, timerPowerupValue);
    // ActivateTimerInstant has just drawn the time with the fuel display off, so it is drawn again
    // in the level's own mode.
    timerDisplay.ShowTime(time, isFuelBased);
    if (timerUpgradeText) {
        char number[32];
        // %g drops trailing zeros: 10 reads "+10s" and 7.5 reads "+7.5s", or without the "s" on a
        // fuel level.
        std::snprintf(number, sizeof number, "%g", static_cast<double>(timerPowerupValue));
        timerUpgradeText->SetText("+" + std::string(number) + (isFuelBased ? "" : "s"));
        Transform* banner = timerUpgradeText->transform()->parent();
        feedback::RiseAndFade(banner ? banner->gameObject() : timerUpgradeText->gameObject());
    }
    if (Image* fill = timerDisplay.fillImage) {
        motion::DOKill(fill);
        if (started && !gameOver && _totalTime > 0) {
            // The total has grown along with the time left: 20 s of 30 plus 10 gives 30 of 40, so
            // the fill restarts at 0.75 and empties over 30 s.
            fill->fillAmount = std::clamp(time / _totalTime, 0.0f, 1.0f);
            motion::DOFillAmount(fill, 0, time).SetEase(Ease::Linear);
        }
    }
}

// Shows the time first and takes the second off last: from 30 the first tick shows 30, and the
// 31st finds 0, thirty seconds later, and ends play. The return after GameOver keeps time from
// being lowered further.
void GameManager::UpdateTimer() {
    if (startPanel) startPanel->SetActive(false);
    if (upgradePanel) upgradePanel->SetActive(false);
    timerDisplay.ShowTime(time, isFuelBased);
    timerDisplay.Apply(EvaluateTimerThresholds(time, _totalTime, isTimerBeeping, hasColorChanged));
    if (time <= 0) {
        if (pc) {
            // Saved before DisableMagnet so that ResumeAfterRevive can restore the magnet the
            // player had when time ran out.
            wasMagnetActive = pc->isMagnetActive;
            wasMagnetSuper = pc->isMagnetSuper;
            pc->DisableMagnet();
        }
        timerDisplay.ShowTime(0, isFuelBased);
        timerDisplay.EmptyFill();
        GameOver(true);
        CancelInvoke("UpdateTimer");
        return;
    }
    time -= 1;
}

// Reverses what the time-out and GameOver did: magnet, timer, buttons, gameplay count and the
// gameOver flag. All three clocks restart at the given seconds, so the thresholds and the fill
// treat the revive as a full countdown of its own.
void GameManager::ResumeAfterRevive(float seconds) {
    time = _totalTime = _tempTime = seconds;
    if (pc) {
        pc->isMagnetSuper = wasMagnetSuper;
        if (wasMagnetActive) {
            pc->isMagnetActive = true;
            pc->EnableMagnetVfx();
        }
    }
    if (isFuelBased)
        timerDisplay.ShowTime(time, true);
    else
        InvokeRepeating("UpdateTimer", 0, 1, [this] { UpdateTimer(); });
    isTimerBeeping = false;
    if (GameObject* face = timerDisplay.root) {
        face->SetActive(true);
        motion::DOKill(face->transform());
        if (timerDisplay.pulseTarget) motion::DOKill(timerDisplay.pulseTarget);
        motion::DOScale(face->transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
    }
    if (timerDisplay.fillImage) {
        // Running animations are stopped before the colour is set, since one still going could
        // write over the green.
        motion::DOKill(timerDisplay.fillImage);
        timerDisplay.fillImage->color = TimerColors::green;
    }
    timerDisplay.StartFill(time);
    gameOver = false;
    canCollectWeapons = true;
    if (joystick) joystick->ResetInput();
    if (restartButton) restartButton->SetActive(!isLevel0);
    if (zoomButton) zoomButton->SetActive(true);
    InvokeRepeating("UpdateGameplayDuration", 1, 1, [this] { gameplayDuration += 1; });
    onRevived.Emit();
    Log::Info("play resumes after a revive with ", seconds, " s");
}

void GameManager::AddTime(float seconds) {
    if (gameOver) return;  // a reward that arrives after play has ended adds nothing
    time += seconds;
    timerDisplay.ShowTime(time, isFuelBased);
    // The fill runs out with the new time, not with the old one.
    if (Image* fill = timerDisplay.fillImage; fill && started && _totalTime > 0) {
        motion::DOKill(fill);
        // _totalTime is left alone here, so the ratio can pass 1 and is clamped: 20 s of 30 plus
        // 15 gives 35 / 30, shown as a full ring that empties over 35 s.
        fill->fillAmount = std::clamp(time / _totalTime, 0.0f, 1.0f);
        motion::DOFillAmount(fill, 0, time).SetEase(Ease::Linear);
    }
}

void GameManager::UpdateTimerPerk(float perkValue) {
    if (!pc) return;
    // Off with the old perk and on with the new one on each of the three clocks, so a change
    // during play moves them together instead of restarting the level's total.
    const float change = perkValue - pc->timerPerk;
    pc->timerPerk = perkValue;
    // Replacing a perk of 5 by one of 8 gives a change of 3, so 20 s left of 35 become 23 of 38. A
    // perk value of 0 takes the old one off.
    time += change;
    _totalTime += change;
    _tempTime += change;
    timerDisplay.ShowTime(time, isFuelBased);
}

void GameManager::UpdateSpeedPerk(float perkValue) {
    if (!pc) return;
    // The speed already contains the old perk, which must come off first or perks would pile up: a
    // speed of 10 that includes a perk of 2 goes to 8 and then, with a new perk of 3, to 11.
    if (pc->speedPerk != 0) pc->speed -= pc->speedPerk;
    pc->speedPerk = perkValue;
    pc->speed += perkValue;
}

void GameManager::updateUpgradeVisuals() {
    if (upgradePanelController) upgradePanelController->UpdateVisuals();
}

void GameManager::OnTimerUpgraded() {
    if (started || isLevel0 || !timerUpgrade) return;
    // Computed afresh from the upgrade, so repeated calls do not add up. The skin's timer perk is
    // not part of that value and has to be added back.
    time = _totalTime = _tempTime = timerUpgrade->CurrentValue() + (pc ? pc->timerPerk : 0.0f);
    timerDisplay.ShowTime(time, isFuelBased);
}

void GameManager::UpgradeTimer() {
    if (!timerUpgrade) return;
    const int level = timerUpgrade->CurrentLevel();
    // CurrentLevel counts from 1 while ValueAtLevel is asked from 0: at level 3 the gain is entry
    // 2 minus entry 1. Level 1 has no step below it and gains 0. Once play has started the gain is
    // shown but not added to the clocks.
    const float gain = level > 1 ? timerUpgrade->ValueAtLevel(level - 1) - timerUpgrade->ValueAtLevel(level - 2) : 0;
    if (!started && !isLevel0) {
        time = _totalTime + gain;
        _totalTime = _tempTime = time;
        timerDisplay.ShowTime(time, isFuelBased);
    }
    if (Transform* face = timerDisplay.pulseTarget) {
        motion::DOKill(face);
        // A pulse stopped halfway would leave the face enlarged, so it returns to scale 1 before
        // growing to 1.1 and back.
        face->SetLocalScale(Vec3::One());
        motion::DOScale(face, 1.1f, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    }
    if (timerUpgradeText) {
        timerUpgradeText->SetText("+" + std::to_string(static_cast<int>(gain)) + (isFuelBased ? "" : "s"));
        Transform* banner = timerUpgradeText->transform()->parent();
        feedback::RiseAndFade(banner ? banner->gameObject() : timerUpgradeText->gameObject());
    }
    if (AudioManager* audio = AudioManager::instance) audio->PlayAudio(AudioType::Upgrade_Timer);
    Service().DesignEvent("Upgrade:Level_" + std::to_string(visualLevelNumber()) + ":Attempt_" +
                          std::to_string(LevelAttempts()) + ":Timer:UpgradeLevel_" + std::to_string(level));
}

void GameManager::ResetUpgradesToLevelOne() {
    for (UpgradeSource* u : {timerUpgrade, sizeUpgrade, powerUpgrade})
        if (u) u->ResetToLevelOne();
    updateUpgradeVisuals();
}

void GameManager::CheckForLevelComplete() {
    if (levelManager && levelManager->weapons.empty()) {
        GameOver(false);
        CancelInvoke("UpdateTimer");
    }
}

void GameManager::LevelComplete() {
    if (pc) pc->DisableMagnet();
    CancelInvoke("UpdateTimer");
    GameOver(false);
}

void GameManager::GameOver(bool timeUp) {
    // The first call decides: when the last weapon and the end of time fall together, the later
    // call can neither change timeup nor show the end twice. UpdateTimer is not stopped here; each
    // caller in this class cancels it.
    if (gameOver) return;
    CancelInvoke("UpdateGameplayDuration");
    gameOver = true;
    timeup = timeUp;
    hasPlayerRevived = false;
    if (joystick) joystick->ResetInput();
    if (restartButton) restartButton->SetActive(false);
    if (zoomButton) zoomButton->SetActive(false);
    ShowEndState();
}

void GameManager::ShowEndState() {
    // With a listener attached, none of the result handling below runs: isWin, isGameplayDone and
    // the saved outcome are then left to later calls.
    if (onPlayEnded.ListenerCount() > 0) {
        onPlayEnded.Emit(timeup);
        return;
    }
    // Without a finish sequence: a plain end state whose button goes on to the next attempt.
    isGameplayDone = true;
    canCollectWeapons = false;
    const float power = pc ? pc->totalPower : 0;
    // The tutorial always counts as won. With a power target only the power matters, so 120 of 100
    // wins even when time ran out; without a target the level has to be emptied of weapons.
    isWin = isLevel0 || (powerRequiredForThisLevel > 0 ? power >= powerRequiredForThisLevel
                                                       : levelManager && levelManager->weapons.empty());
    if (endTitle) endTitle->SetText(timeup ? "TIME'S UP" : "LEVEL CLEARED");
    if (endPanel) endPanel->SetActive(true);
    Log::Info("level ", visualLevelNumber(), timeup ? " time up" : " cleared", ", power ", power, " of ",
              powerRequiredForThisLevel, isWin ? " (win)" : " (short)");
    SaveLevelOutcome();
}

void GameManager::SaveLevelOutcome() {
    // ShowEndState and ContinueAfterEnd both come through here; without the flag a lost attempt
    // would be counted twice.
    if (outcomeSaved_) return;
    outcomeSaved_ = true;
    if (isBonusLevel) {
        // A bonus level has no target: it always moves on.
        if (levelManager) {
            levelManager->MarkBonusLevelComplete();
            levelManager->SaveNextLevel();
        }
    } else if (isWin) {
        // A missing key reads as attempt 1, so deleting it resets the count for the next level.
        if (SaveManager::LoadInt(KEY_LEVEL_ATTEMPTS, 1) > 1) SaveManager::DeleteKey(KEY_LEVEL_ATTEMPTS);
        if (levelManager) levelManager->SaveNextLevel();
    } else {
        SetLevelAttempts(LevelAttempts() + 1);
    }
}

void GameManager::ContinueAfterEnd() {
    SaveLevelOutcome();
    ShowISAndThenRestartGame();
}

// Restart.

void GameManager::RestartGame() {
    if (SceneLoadingController::IsLoading()) {
        // Refused (and logged) by the loader; the bookkeeping is not repeated.
        SceneLoadingController::LoadScene(SceneManager::ActiveSceneName());
        return;
    }
    SaveManager::SaveInt(KEY_ATTEMPTS, LoadIntInRange(KEY_ATTEMPTS, 0, 0, kMaxSavedCount) + 1);
    // Listeners are told before the scene reload, while this play's objects still exist.
    onRestart.Emit(isWin);
    if (isWin) {
        SaveManager::SaveInt(TrialSkinLevel, -1);
        SaveManager::SaveInt(ChestKeyLevel, -1);
        SaveManager::SaveBool(KEY_TUTORIAL_LEVEL_COMPLETE, true);
    }
    SaveManager::SaveDate(KEY_RESTART_TIME_STAMP, UtcClock::NowMs());
    // Tweens can still refer to objects of the scene about to be unloaded, so they are dropped
    // before the load.
    Tweens::Main().Clear();
    SceneLoadingController::LoadScene(SceneManager::ActiveSceneName());
}

void GameManager::RestartGameClicked() {
    Service().DesignEvent("Gameplay:RestartClicked:Level_" + std::to_string(visualLevelNumber()) +
                          ":Attempt_" + std::to_string(LevelAttempts()));
    RestartGame();
}

void GameManager::SetCanvasesForSagaMap(bool isSagaMapActive) {
    for (GameObject* o : _sagaMapCanvases)
        if (o) o->SetActive(!isSagaMapActive);
}

// A bare reload: unlike RestartGame it counts no attempt, emits no onRestart and leaves the
// restart stamp as it was.
void GameManager::RestartGameForCustomLevel() {
    Tweens::Main().Clear();
    SceneLoadingController::LoadScene(SceneManager::ActiveSceneName());
}

// Shows no ad itself; it emits the signal for listeners and goes straight on to the restart.
// KEY_LEVEL0 is saved whether the level was won or lost.
void GameManager::ShowISAndThenRestartGame() {
    onLeavingEndScreen.Emit();
    SaveManager::SaveInt(KEY_LEVEL0, 1);
    RestartGame();
}

void GameManager::TrackResourceEvent(int flowType, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
    Service().ResourceEvent(static_cast<ResourceFlow>(flowType), currency, amount, itemType, itemId);
}

// Returns true once, on the call where the power first meets the target: with a target of 100,
// 99.5 gives false, 100 gives true, and later calls give false again. A target of 0 or less is
// never reported as reached.
bool GameManager::ReachTargetPower(float totalPower) {
    // With stars on the first star reaches the target first (the star rating's wiring sets it).
    if (targetPowerReached || powerRequiredForThisLevel <= 0 ||
        totalPower < static_cast<float>(powerRequiredForThisLevel))
        return false;
    targetPowerReached = true;
    return true;
}

GameObject* GameManager::FetchWeaponByType(WeaponType type) const {
    // Stays null when there is no weapon data, so callers have to check the result.
    GameObject* weaponTemplate = nullptr;
    if (weaponData) weaponData->TryGetWeaponTemplate(type, weaponTemplate);
    return weaponTemplate;
}

void GameManager::AddWeaponDamage(int weaponLevel, float power) {
    // Weapon levels count from 1 and the slots from 0, so level 1 adds to slot 0. Levels outside
    // the list are ignored.
    const int k = weaponLevel - 1;
    if (k >= 0 && k < static_cast<int>(weaponWiseDamage.size())) weaponWiseDamage[k] += power;
}

void GameManager::WeaponsOfEachType(int weaponLevel) {
    const int k = weaponLevel - 1;
    if (k >= 0 && k < static_cast<int>(weaponsCount.size())) ++weaponsCount[k];
}

// Pause and quit.

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        Service().DesignEvent("paused:True");
        SaveManager::SaveDate(KEY_PAUSE_TIME, UtcClock::NowMs());
        return;
    }
    // Without a saved pause time there is no span to measure, so the resume is not reported. A
    // clock set back during the pause gives a negative span, which falls under the short case.
    if (!SaveManager::KeyExists(KEY_PAUSE_TIME)) return;
    const int64_t away = UtcClock::NowMs() - LoadDateInRange(KEY_PAUSE_TIME);
    if (away < kNewSessionMs)
        Service().DesignEvent("paused:False");
    else
        SessionTracker::Resumed(away);
}

void GameManager::OnApplicationQuit() {
    SaveManager::SaveDate(KEY_LOGOUT_TIME, UtcClock::NowMs());
}

}  // namespace sh::game
