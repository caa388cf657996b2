/*
 * Runs the end of a level as coroutines on one scene component. StartFinishSequence reports the
 * play, shows the banner, waits out a revive offer, then settles the goal and emits the signal
 * that starts a boss or runner finale, or goes straight to the bonus reward. A finale must come
 * back through ShowEndScreen, which closes the round once and leads through LevelComplete or
 * LevelFailed to OpenEndScreen. GrantCoins then flies the coins in and restarts the game. The
 * steps share the GameManager's round flags, and latches such as isRoundDone, endScreenShown and
 * granting_ let each closing stage happen only once.
 */
#include "game/finish/FinishSequence.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/ParticleSystem.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelProgressBar.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/content/GameTables.h"
#include "game/core/UpgradeSource.h"
#include "game/economy/CurrencyManager.h"
#include "game/endscreen/RewardsList.h"
#include "game/finish/WeaponPanel.h"
#include "game/hole/PlayerController.h"
#include "game/qa/StateDump.h"
#include "game/services/AudioManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/services/SaveManager.h"

namespace sh::game {

// Claimed in Awake and released in OnDestroy, so it can be null between scenes.
FinishSequence* FinishSequence::instance = nullptr;

namespace {
AdsAnalyticsService& Service() {
    return AdsAnalyticsService::Instance();
}
}  // namespace

const char* FinaleKindName(FinaleKind kind) {
    switch (kind) {
        case FinaleKind::Runner: return "runner";
        case FinaleKind::Boss: return "boss";
        case FinaleKind::Bonus: return "bonus";
        default: return "none";
    }
}

void FinishSequence::Awake() {
    ClaimSceneInstance(instance, this);
    PublishState();
}

// The published values are lambdas that capture this component, so they are withdrawn before it
// goes; a later read would otherwise reach a destroyed object.
void FinishSequence::OnDestroy() {
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

// Each entry is a callback evaluated when the state is read, not a snapshot, so the entries need
// publishing only once. finale.coins stays -1 until OpenEndScreen sets the amount.
void FinishSequence::PublishState() {
    StateDump::Publish(this, "finale.kind", [this] { return StateDump::Value(std::string(FinaleKindName(kind))); });
    StateDump::Publish(this, "finale.multiplier",
                       [this] { return StateDump::Value(static_cast<double>(multiplier_)); });
    StateDump::Publish(this, "finale.outcome", [this] { return StateDump::Value(std::string(Outcome())); });
    StateDump::Publish(this, "finale.coins", [this] { return StateDump::Value(static_cast<int64_t>(coinsPaid)); });
    StateDump::Publish(this, "finale.weaponsLeft", [] {
        std::vector<int64_t> v;
        if (GameManager::gm)
            for (int c : GameManager::gm->weaponsCount) v.push_back(c);
        return StateDump::Value(v);
    });
    StateDump::Publish(this, "finale.levelEarnings",
                       [this] { return StateDump::Value(static_cast<int64_t>(levelEarnings)); });
}

// Until the round is done the answer depends on kind alone: "playing" before a finale is chosen,
// "fighting" after, for the runner and the bonus as well as the boss. FinishRoutine may set isWin
// early, but it isn't shown here until isRoundDone is set.
const char* FinishSequence::Outcome() const {
    GameManager* gm = GameManager::gm;
    if (!gm || !gm->isRoundDone) return kind == FinaleKind::None ? "playing" : "fighting";
    return gm->isWin ? "win" : "lose";
}

void FinishSequence::Update() {
    // The level's weapons are known once the level sequence has placed it.
    GameManager* gm = GameManager::gm;
    // Runs once, in the window after start-up and before play begins. DetermineAvailableWeapons
    // zeroes the weapon tallies, so running it later would wipe counts already gathered.
    if (!weaponsDetermined_ && gm && gm->StartUpDone() && !gm->started) {
        weaponsDetermined_ = true;
        DetermineAvailableWeapons();
    }
}

// Missing pieces count against the player: no game manager means missed, no player means power 0,
// and no star callback means 0 stars.
bool FinishSequence::GoalMissed() const {
    GameManager* gm = GameManager::gm;
    if (!gm) return true;
    const float power = gm->pc ? gm->pc->totalPower : 0;
    const int stars = collectedStars ? collectedStars() : 0;
    return finish::GoalMissed(ABTest::Current().is_star_system_active, stars, power, gm->powerRequiredForThisLevel);
}

void FinishSequence::StartFinishSequence(bool timeup) {
    StartCoroutine(FinishRoutine(timeup));
}

// May run twice in one level: a granted revive ends the first run before anything is settled or
// credited, and the next time-up starts it again. Whatever must happen only once per level
// therefore belongs after the revive check.
Routine FinishSequence::FinishRoutine(bool timeup) {
    GameManager* gm = GameManager::gm;
    if (!gm) co_return;
    PlayerController* pc = gm->pc;
    gm->isGameplayDone = true;
    if (pc) pc->DisableMagnet();
    // An hourglass left on the level is out of play: one still falling in would otherwise ask
    // for a video whose seconds come too late.
    if (ABTest::Current().Hourglass)
        for (GameObject* hourglass : world().FindGameObjectsWithTag("Hourglass")) hourglass->SetActive(false);

    // Level number and attempt count are read once here, so that all the reports below carry the
    // same pair.
    const int n = gm->visualLevelNumber();
    const int a = gm->LevelAttempts();
    const float power = pc ? pc->totalPower : 0;
    if (gm->isLevel0) Service().DesignEvent("FTUE:AfterPlayableTutorial");
    Service().DesignEvent(finish::PercentCompletedEvent(n, a, finish::PercentReached(power, gm->powerRequiredForThisLevel)));
    if (pc) {
        Service().DesignEvent(finish::TimeSpentEvent("Moving", n, a), pc->timeSpentMoving);
        Service().DesignEvent(finish::TimeSpentEvent("Idle", n, a), pc->timeSpentIdle);
        Service().DesignEvent(finish::TimeSpentEvent("NotStarted", n, a), pc->timeSpentNotStarted);
        // Zeroed after reporting, so that a second finish after a revive reports only the time
        // spent since the first.
        pc->timeSpentMoving = pc->timeSpentIdle = pc->timeSpentNotStarted = 0;
    }
    // The same name may come from several placed copies: one report per reported name.
    auto report = [&](std::map<std::string, std::vector<Weapon*>>& items, bool eaten) {
        // Adds up the list sizes under the cleaned name: 2 under "Apple" and 3 under
        // "Apple(Clone)" give one event with the value 5. Names with an empty list send nothing.
        std::map<std::string, size_t> counts;
        for (const auto& [name, list] : items)
            if (!list.empty()) counts[finish::ItemReportName(name)] += list.size();
        for (const auto& [name, count] : counts)
            Service().DesignEvent(eaten ? finish::ItemsEatenEvent(n, a, name) : finish::ItemsLeftEvent(n, a, name),
                                  static_cast<float>(count));
        // Emptied so that a second finish after a revive doesn't report the same items again.
        items.clear();
    };
    report(gm->weaponsOnLevel, false);
    report(gm->weaponsEaten, true);

    // The banner.
    const bool missed = GoalMissed();
    if (timeUpText) {
        timeUpText->gameObject()->SetActive(true);
        auto* own = timeUpText->gameObject()->GetComponent<LocalizedText_TMP>();
        switch (finish::BannerFor(timeup, !missed, gm->isFuelBased)) {
            case finish::BannerText::WellDone: {
                // The label's own localized text component is switched off before the text is
                // replaced, so it can't write its text back over this one.
                if (own) own->SetEnabled(false);
                std::string text = LocalizationManager::Instance
                                       ? LocalizationManager::Instance->GetTextInCurrentLanguage("WellDone")
                                       : std::string();
                timeUpText->SetText(text.empty() ? "WELL DONE!" : text);
                break;
            }
            case finish::BannerText::OutOfFuel:
                if (own) own->SetEnabled(false);
                timeUpText->SetText("Out of fuel!");
                break;
            // The label keeps the text it already has, and its localizing component stays on.
            case finish::BannerText::Own: break;
        }
        if (auto* rt = timeUpText->gameObject()->GetComponent<RectTransform>())
            motion::DOAnchorPosX(rt, 0, 0.4f).SetEase(Ease::OutQuad);
    }
    if (Transform* timer = gm->timerDisplay.root ? gm->timerDisplay.root->transform() : nullptr) {
        // Stops tweens still running on the timer, which would otherwise compete with the shrink
        // over its scale.
        motion::DOKill(timer);
        GameObject* timerObject = timer->gameObject();
        // The callback holds a handle instead of a pointer: the timer may be destroyed within the
        // half second, and then there is nothing to hide.
        motion::DOScale(timer, 0.0f, 0.5f).SetEase(Ease::InBack).OnComplete([h = timerObject->handle()] {
            if (GameObject* o = h.Get()) o->SetActive(false);
        });
    }

    // Gives the banner a second on screen. Collecting is closed only after it, so an item still
    // falling in can count towards the earnings worked out below.
    co_await WaitForSeconds(1);
    gm->canCollectWeapons = false;

    if (finish::OffersRevive(gm->isBonusLevel, timeup, gm->isReviveGranted, missed) && revive) {
        isReviveActive = true;
        revive->StartRevive();
        // Also ends when the revive offer is unset meanwhile, so a vanished popup can't hold the
        // level here.
        co_await WaitUntil([this] { return !revive || !revive->IsActive(); });
        isReviveActive = false;
    }
    // Play goes on after a revive, so the goal isn't settled, nothing is credited and no finale
    // starts.
    if (gm->hasPlayerRevived) co_return;
    onGoalSettled.Emit(missed);

    if (fightGround) fightGround->SetActive(true);
    if (levelGround) levelGround->SetActive(false);
    if (timeUpText)
        if (auto* rt = timeUpText->gameObject()->GetComponent<RectTransform>())
            motion::DOAnchorPosX(rt, 3000, 0.4f).SetEase(Ease::InQuad);
    if (gm->cam) {
        // Both the camera controller and the follow script on its parent rig are switched off, so
        // neither goes on steering the view during the finale.
        gm->cam->SetEnabled(false);
        if (Transform* rig = gm->cam->transform()->parent())
            if (auto* follow = rig->gameObject()->GetComponent<CameraFollow>()) follow->SetEnabled(false);
    }

    // Must come before the bonus branch, because LoadBonusRewardScreen pays out the levelEarnings
    // worked out here.
    CalculateMoneyEarned();
    // Placement 0 fires here, before the finale; placement 1 fires in ShowEndScreen instead. Other
    // values fire neither.
    if (ABTest::Current().interstitial_placement == 0) onInterstitialPlacement.Emit("TimerUp");
    // The level's trial skin pickup and chest key are not left lying about for the finale.
    for (const char* tag : {"SkinTrial", "Key"})
        for (GameObject* pickup : world().FindGameObjectsWithTag(tag)) pickup->SetActive(false);

    if (gm->isBonusLevel) {
        kind = FinaleKind::Bonus;
        co_await WaitForSeconds(0.3f);
        if (gm->timeline) gm->timeline->Hide();
        LoadBonusRewardScreen();
        co_return;
    }
    // The power has already settled the outcome; the finale only plays it out (and the end
    // screen confirms it).
    gm->isWin = gm->isLevel0 || !missed;
    kind = gm->isBossLevel ? FinaleKind::Boss : FinaleKind::Runner;
    const Signal<>& start = gm->isBossLevel ? onStartBossBattle : onStartRunner;
    // Without a listener nobody would ever call ShowEndScreen and the level would hang, so it ends
    // at once with multiplier 1 and no delay.
    if (start.ListenerCount() == 0) {
        Log::Warning("finish: no ", FinaleKindName(kind), " in this scene; the level ends here");
        ShowEndScreen(!missed, 0, 1);
        co_return;
    }
    start.Emit();
}

// Recomputes levelEarnings from the whole list of swallowed weapons instead of adding to it, and
// skips null entries. Without a player the earlier value stands.
void FinishSequence::CalculateMoneyEarned() {
    GameManager* gm = GameManager::gm;
    if (!gm || !gm->pc) return;
    std::vector<finish::SwallowedCoins> swallowed;
    for (Weapon* w : gm->pc->collectedWeapons)
        if (w) swallowed.push_back({w->info().bonusScore, w->info().collectibleCoinsValue});
    levelEarnings = finish::LevelEarnings(swallowed, gm->isBonusLevel);
    // A bonus level's coins flew to the counter as they were swallowed and are counted
    // already; count the rest (items that fell in after play ended).
    const int64_t counted = gm->coinManager ? gm->coinManager->CountedByFlights() : 0;
    // The min keeps the rest from going negative: 120 earned with 90 counted leaves 30 to credit,
    // while 120 earned with 150 counted leaves 0.
    const int64_t rest = levelEarnings - std::min(levelEarnings, counted);
    if (gm->coinManager && rest > 0) gm->coinManager->UpdateCurrency(rest, false, true, false);
}

// The call counter rises even for calls that are then ignored. The first call that finds a game
// manager and an open round closes it; later ones return at the check, as they do after
// LoadBonusRewardScreen, which sets the same flag.
void FinishSequence::ShowEndScreen(bool isWin, float delay, float multiplier) {
    ++showEndScreenCalls;
    GameManager* gm = GameManager::gm;
    if (!gm || gm->isRoundDone) return;
    if (AudioManager::instance) AudioManager::instance->ChangeBgMusic(false, delay);
    if (ABTest::Current().interstitial_placement == 1) onInterstitialPlacement.Emit("BossFightEnd");
    if (weaponsPanel) {
        weaponsPanel->Show(false);
        if (weaponsPanel->skipButton) weaponsPanel->skipButton->SetActive(false);
    }
    // Set before the delayed coroutines start, so a second call during the delay can't end the
    // level twice.
    gm->isRoundDone = true;
    multiplier_ = multiplier;
    gm->percentCompleted = finish::PercentCompleted(multiplier);
    gm->isWin = isWin;
    // The tutorial level can't be lost. Power is raised to the requirement so that the attempt
    // report below reads 100 percent.
    if (gm->isLevel0) {
        gm->isWin = true;
        if (gm->pc) gm->pc->totalPower = static_cast<float>(gm->powerRequiredForThisLevel);
    }
    const int n = gm->visualLevelNumber();
    const int a = gm->LevelAttempts();
    Service().DesignEvent(finish::SkipButtonEvent(n, a), gm->SkippedBossBattle ? 1.0f : 0.0f);
    // Cleared once reported, so the skip counts for this level only.
    gm->SkippedBossBattle = false;
    const float power = gm->pc ? gm->pc->totalPower : 0;
    // Unlike the report at the start of the finish, this percent isn't capped: power 150 against a
    // requirement of 100 sends 150 here and 100 there.
    Service().DesignEvent(finish::LevelAttemptEvent(n, a),
                          static_cast<float>(finish::PercentReachedTruncated(power, gm->powerRequiredForThisLevel)));
    if (ABTest::Current().saga_map) {
        if (IsReplay()) Service().DesignEvent(finish::SagaMapReplayEvent(n));
        Service().DesignEvent(finish::SagaMapStarsEvent(n), static_cast<float>(collectedStars ? collectedStars() : 0));
    }
    if (gm->isWin)
        StartCoroutine(LevelComplete(delay, multiplier, gm->isWin));
    else
        StartCoroutine(LevelFailed(delay, multiplier, gm->isWin));
}

bool FinishSequence::IsReplay() const {
    const GameManager* gm = GameManager::gm;
    return gm && gm->levelManager && gm->levelManager->IsCustomLevel();
}

// The game manager is fetched after the wait, not before, since it may be gone by then. The level
// number and attempts are read before SaveNextLevel moves on, so the reports name the level just
// played.
Routine FinishSequence::LevelComplete(float delay, float multiplier, bool isWin) {
    co_await WaitForSeconds(delay);
    GameManager* gm = GameManager::gm;
    if (!gm) co_return;
    const int n = gm->visualLevelNumber();
    const int a = gm->LevelAttempts();
    // -1 means no revive was used on this level.
    if (gm->percentBeforeRevive != -1)
        Service().DesignEvent(finish::ReviveEvent(n, a), static_cast<float>(gm->percentBeforeRevive));
    // A replay from the level menu is not progress: no completion report, and the frontier's
    // attempts stay as they are.
    if (!IsReplay()) {
        Service().LevelCompleted();
        Service().DesignEvent("Levels:Attempts:" + std::to_string(n), static_cast<float>(a));
        if (finish::IsAttributionLevel(n)) Service().AttributionEvent("Level_achieved_" + std::to_string(n));
        // A count above 1 was left by failed tries at this level; removing it keeps them from
        // being charged to the next one.
        if (a > 1) SaveManager::DeleteKey(GameManager::KEY_LEVEL_ATTEMPTS);
    }
    // Upgrades are bought between attempts: a cleared level starts the next one afresh (the
    // upgrades keep their level with slide levels or on a level chosen from the menu).
    if (!ABTest::Current().slideLevels) gm->ResetUpgradesToLevelOne();
    onLevelEnded.Emit(true);
    int64_t coins;
    LoadRewards();
    // levelIndex counts from 1 and the list from 0, so level index 3 takes entry 2. Without a
    // level manager the first entry is used.
    const int reward = GameTables::ClampedAt(rewardsList, gm->levelManager ? gm->levelManager->levelIndex - 1 : 0);
    if (gm->isLevel0)
        coins = finish::CoinsFor(gm->level0_multiplier, gm->level0_reward);
    else
        coins = finish::CoinsFor(gm->percentCompleted, reward);
    (void)multiplier;
    levelCompleted_ = true;
    onLevelCompleted.Emit();
    OpenEndScreen(gm->levelManager ? gm->levelManager->level : 0, coins, gm->percentCompleted, isWin, gemsCollected);
    // Comes last, because OpenEndScreen still logs the current level number. If no end screen is
    // wired, the wait at the start of GrantCoinsRoutine keeps the restart behind this save.
    if (gm->levelManager) gm->levelManager->SaveNextLevel();
}

// Pays the same reward times multiplier as a win, but passes no gems to the banner and saves no
// next level, so the same level comes up again.
Routine FinishSequence::LevelFailed(float delay, float multiplier, bool isWin) {
    co_await WaitForSeconds(delay);
    GameManager* gm = GameManager::gm;
    if (!gm) co_return;
    onLevelEnded.Emit(false);
    if (!IsReplay()) {
        Service().LevelFailed();
        // Raised only after ShowEndScreen has sent its reports, so those carry the number of the
        // attempt that just failed. Replays don't count.
        gm->SetLevelAttempts(gm->LevelAttempts() + 1);
    }
    onLevelFailed.Emit();
    LoadRewards();
    const int reward = GameTables::ClampedAt(rewardsList, gm->levelManager ? gm->levelManager->levelIndex - 1 : 0);
    (void)multiplier;
    OpenEndScreen(gm->levelManager ? gm->levelManager->level : 0, finish::CoinsFor(gm->percentCompleted, reward),
                  gm->percentCompleted, isWin, 0);
}

// The bonus level's counterpart to ShowEndScreen and LevelComplete in one: it sets isRoundDone
// itself, has no win or lose branch and pays levelEarnings instead of the reward list.
void FinishSequence::LoadBonusRewardScreen() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    const int n = gm->visualLevelNumber();
    if (!IsReplay()) {
        Service().LevelCompleted();
        Service().DesignEvent("Levels:Attempts:" + std::to_string(n), 1);
        Service().DesignEvent("Rank:" + std::to_string(n) + ":True:Bonus");
    }
    gm->isWin = ABTest::Current().is_star_system_active;
    if (gm->isWin && gm->progressBar) gm->progressBar->HideAttackPowerSlider();
    gm->isRoundDone = true;
    if (gm->bonusLevelText) gm->bonusLevelText->gameObject()->SetActive(false);
    if (winCanvas) winCanvas->planeDistance = 0.5f;
    if (gm->levelManager) gm->levelManager->MarkBonusLevelComplete();
    levelCompleted_ = true;
    onLevelEnded.Emit(true);
    // What this level's swallowed bonus items earned: coins credited earlier in the same scene
    // (a gem offer, an upgrade refund) are not the bonus and are not paid twice.
    multiplier_ = 1;
    // Level index -1 marks the banner as a bonus, and the log in OpenEndScreen tells a bonus from
    // a loss by it. The coins are passed as earned, with multiplier 1.
    OpenEndScreen(-1, levelEarnings, 1, false, 0);
    if (gm->levelManager) gm->levelManager->SaveNextLevel();
}

void FinishSequence::LoadRewards() {
    // The scene's list is the content table; the slower progression's list is served.
    if (!ABTest::Current().slowerLevelProgression) return;
    // Loading works on a copy that replaces the scene's list only on success, so an unusable
    // served list leaves the old one in place.
    endscreen::RewardsList list{rewardsList};
    if (list.LoadRewards(ABTest::Current().BaseRewardsSlowLevelProgression)) rewardsList = std::move(list.rewardsList);
}

// The single way to the end screen for win, loss and bonus. The first call wins: later ones change
// neither coinsPaid nor the banner. The damage figure is -1 when no callback is wired.
void FinishSequence::OpenEndScreen(int levelIndex, int64_t coins, float multiplier, bool isWin, int gems) {
    if (endScreenShown) return;
    endScreenShown = true;
    coinsPaid = coins;
    EndBanner banner{levelIndex, coins, multiplier, isWin, gems, fetchPercentDamage ? fetchPercentDamage() : -1};
    Log::Info("level ", GameManager::gm ? GameManager::gm->visualLevelNumber() : 0, " ends: ",
              isWin ? "win" : levelIndex < 0 ? "bonus" : "lose", ", x", multiplier, ", ", coins, " coins");
    // When the popup takes the banner, opening the end screen becomes its job, so nothing is shown
    // or paid here.
    if (beforeEndScreen && beforeEndScreen(banner)) return;
    if (endScreen)
        endScreen->ShowBanner(banner);
    else
        GrantCoins(coins);  // nothing to show it: pay and go on
}

// Only sets a flag that is never cleared here, so a press before the pause begins still counts and
// skips it entirely.
void FinishSequence::HurryRestart() {
    hurry_ = true;
}

// granting_ stays set afterwards, so repeated presses of the end screen's button can't pay the
// coins twice.
void FinishSequence::GrantCoins(int64_t value) {
    if (granting_) return;
    granting_ = true;
    StartCoroutine(GrantCoinsRoutine(value));
}

// Without a hurry the restart comes after about 2 seconds at the earliest (0.5 plus the 1.5 pause)
// and about 4 at the latest, when icons are still flying.
Routine FinishSequence::GrantCoinsRoutine(int64_t value) {
    co_await WaitForSeconds(0.5f);
    GameManager* gm = GameManager::gm;
    if (!gm) co_return;
    if (gm->coinManager && value > 0) gm->coinManager->SpawnCoins2D({0, 0, 0}, value);
    // The diamond's gems, the runner's or a won boss fight's, are paid here, once: the
    // runner's fly in with the coins, the boss fight's (shown on its win screen) go straight
    // onto the counter.
    if (gm->diamondManager && gemsCollected > 0) {
        if (kind == FinaleKind::Runner)
            gm->diamondManager->SpawnCoins2D({0, 0, 0}, gemsCollected);
        else if (kind == FinaleKind::Boss)
            gm->diamondManager->UpdateCurrency(gemsCollected, true, true, false);
    }
    // The retry button cuts the pause short, never the flight.
    const double pauseEnd = time().time + 1.5;
    co_await WaitUntil([this, pauseEnd] { return hurry_ || time().time >= pauseEnd; });
    // Let the last icons land (the wallet credits what is still flying if the scene goes).
    const double until = time().time + 2;
    CurrencyManager* coins = gm->coinManager;
    // The two-second limit keeps an icon that never lands from blocking the restart.
    co_await WaitUntil([this, coins, until] { return !coins || coins->InFlight() == 0 || time().time >= until; });
    // True means another screen has taken over and will restart the game itself; restarting here
    // as well would cut it off.
    if (afterCoinsGranted && afterCoinsGranted(levelCompleted_)) co_return;
    gm->ShowISAndThenRestartGame();
}

// Weapon levels 3, 1 and 3 give indices 2 and 0 and a table size of 3: buttons 0 and 2 are shown,
// button 1 is hidden, and the tables get three zeroed slots so that any listed index fits.
void FinishSequence::DetermineAvailableWeapons() {
    GameManager* gm = GameManager::gm;
    if (!gm || !gm->levelManager) return;
    std::vector<int> levels;
    for (Weapon* w : gm->levelManager->totalWeapons)
        if (w) levels.push_back(w->info().level);
    const finish::AvailableWeapons a = finish::DetermineAvailableWeapons(levels);
    if (weaponsPanel)
        for (int k = 0; k < weaponsPanel->Count(); ++k)
            weaponsPanel->SetButtonShown(k, std::find(a.indices.begin(), a.indices.end(), k) != a.indices.end());
    gm->weaponsCount.assign(static_cast<size_t>(a.tableSize), 0);
    gm->weaponWiseDamage.assign(static_cast<size_t>(a.tableSize), 0.0f);
}

// Needs the tables sized by DetermineAvailableWeapons and filled during play. A panel button
// beyond the table's end counts as 0.
void FinishSequence::EnableWeaponsButtons() {
    GameManager* gm = GameManager::gm;
    if (!gm || !weaponsPanel) return;
    weaponsPanel->Show(true);
    const ABTestValues& s = ABTest::Current();
    if (weaponsPanel->skipButton)
        weaponsPanel->skipButton->SetActive(finish::SkipButtonShown(
            s.skipEndOfLevelButton, gm->levelManager ? gm->levelManager->level : 0,
            s.skipEndOfLevelButtonStartingLevel, gm->LevelAttempts(), s.skipEndOfLevelButtonStartingAttempt));
    for (int i = 0; i < weaponsPanel->Count(); ++i) {
        const int count = i < static_cast<int>(gm->weaponsCount.size()) ? gm->weaponsCount[i] : 0;
        weaponsPanel->SetCount(i, count);
        // A button without weapons shows its 0 but isn't enabled.
        if (count != 0) weaponsPanel->EnableButton(i);
    }
}

void FinishSequence::Skip() {
    onSkip.Emit();
}

void FinishSequence::SetCanvasPos() {
    if (winCanvas) winCanvas->planeDistance = 0.1f;
    if (confettiFx) confettiFx->settings().gravityModifier = 0;
}

void FinishSequence::ShowConfetti() {
    if (!confettiFx) return;
    // Applies to a bonus level only; otherwise the gravity already set stays, such as the 0 from
    // SetCanvasPos.
    if (GameManager::gm && GameManager::gm->isBonusLevel) confettiFx->settings().gravityModifier = 0.025f;
    // It bursts a few metres in front of wherever the camera now looks.
    if (CameraComponent* cam = CameraComponent::Main(world())) {
        // Parented to the camera first, then placed in the camera's local space: 1.6 up, 6 ahead
        // and tilted by -60 degrees. Without a main camera the effect plays where it stands.
        Transform* t = confettiFx->transform();
        t->SetParent(cam->transform(), false);
        t->SetLocalPosition({0, 1.6f, 6});
        t->SetLocalEulerAngles({-60, 0, 0});
    }
    confettiFx->gameObject()->SetActive(true);
    confettiFx->Play();
}

}  // namespace sh::game
