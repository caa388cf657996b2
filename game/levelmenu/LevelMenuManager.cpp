/*
 * Runs the level menu from saved keys and star counts, as a chain that crosses scenes. A finish,
 * failure or restart writes what happened into the save; the next home-screen step builds the
 * buttons, reads those notes, plays a star reward or opens the menu, and then clears them. A
 * chosen button saves CustomLevel and restarts the game, and OnLevelBuilt counts the replay.
 * Levels are held as 0-based indices, buttons carry the index plus one, and counters and events
 * use the visible number. With the island map on, building and opening go to sagaMap3DHandler, and
 * the finish, failure and build hooks skip the counters.
 */
#include "game/levelmenu/LevelMenuManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelManager.h"
#include "game/levelmenu/LevelMenuItem.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/stars/StarData.h"
#include "game/stars/StarSystemHost.h"

namespace sh::game {

using namespace sh::motion;

LevelMenuManager* LevelMenuManager::instance = nullptr;

namespace {

AdsAnalyticsService& Service() {
    return AdsAnalyticsService::Instance();
}

// Lives for the whole run of the program: present once the first home screen has been seen.
class LevelMenuRun : public Behaviour {
public:
    // Stays true until a home-screen step ends, so a scene loaded before that still counts as the
    // first launch.
    bool isFirstLaunch = true;
};

// Searches before creating, so a later scene reuses the object kept across loads and its flag does
// not go back to true. With `create` false a missing object gives null, which isFirstLaunch reads
// as a first launch.
LevelMenuRun* Run(World& world, bool create) {
    if (auto* run = world.FindObjectOfType<LevelMenuRun>()) return run;
    if (!create) return nullptr;
    GameObject* go = world.Create("LevelMenuRun");
    world.DontDestroyOnLoad(go);
    return go->AddComponent<LevelMenuRun>();
}

}  // namespace

void LevelMenuManager::Awake() {
    ClaimSceneInstance(instance, this);
    if (GameManager::gm) GameManager::gm->levelMenuManager = this;
    Run(world(), true);
    // A fresh start of the program always resumes at the frontier.
    if (isFirstLaunch()) SaveManager::SaveInt(KEY_CUSTOM_LEVEL, -1);
    LoadLevelAttemptsData();
    PublishState();
}

// Undoes Awake. The published readers capture `this`, so they must be withdrawn before the object
// goes. The game manager's pointer is cleared only if it still names this menu and not one that
// registered later.
void LevelMenuManager::OnDestroy() {
    StateDump::Withdraw(this);
    if (GameManager::gm && GameManager::gm->levelMenuManager == this) GameManager::gm->levelMenuManager = nullptr;
    ReleaseInstance(instance, this);
}

void LevelMenuManager::PublishState() {
    StateDump::Publish(this, "levelMenu.button", [this] {
        return StateDump::Value(_levelMenuButton && _levelMenuButton->activeSelf());
    });
    StateDump::Publish(this, "levelMenu.open", [this] { return StateDump::Value(IsMenuOpen()); });
    StateDump::Publish(this, "levelMenu.buttons",
                       [this] { return StateDump::Value(static_cast<int64_t>(_allLevelItems.size())); });
    StateDump::Publish(this, "levelMenu.replay", [this] { return StateDump::Value(isCustomLevel); });
    // _tempStarCount keeps its value after a reward, so it is masked to 0 unless a reward is
    // running.
    StateDump::Publish(this, "levelMenu.rewardStars",
                       [this] { return StateDump::Value(static_cast<int64_t>(rewardRunning_ ? _tempStarCount : 0)); });
}

bool LevelMenuManager::isFirstLaunch() const {
    // Run takes a world it could add to, hence the cast; with `create` false it just searches, so
    // this const method changes nothing.
    LevelMenuRun* run = Run(const_cast<World&>(world()), false);
    return !run || run->isFirstLaunch;
}

void LevelMenuManager::SetFirstLaunchFlag(bool state) {
    if (LevelMenuRun* run = Run(world(), true)) run->isFirstLaunch = state;
}

// Level look-ups.

int LevelMenuManager::Frontier() const {
    // Read as the level sequence plays it, without correcting the save: the level sequence
    // reports and mends an index out of range when it builds the level.
    return std::clamp(SaveManager::LoadInt(LevelManager::KEY_LEVEL, 1), 0, LevelIndicesHelper::kMaxLevelIndex);
}

// Falls back to the saved frontier when the scene has no level manager. During a replay the two
// differ, and OnLevelCompleted, OnLevelFailed and OnRestart compare them to recognise one.
int LevelMenuManager::LevelInPlay() const {
    GameManager* gm = GameManager::gm;
    return gm && gm->levelManager ? gm->levelManager->level : Frontier();
}

int LevelMenuManager::VisualLevel() const {
    return LevelIndicesHelper::GetVisibleLevelIndex(LevelInPlay());
}

bool LevelMenuManager::StarsOn() const {
    return ABTest::Current().is_star_system_active;
}

// The host is initialised before its stars are handed out. The pointer leads into the host and is
// null without one, hence the callers' fallbacks to 0 stars.
StarSystem* LevelMenuManager::Stars() const {
    if (!StarSystemHost::instance) return nullptr;
    StarSystemHost::instance->EnsureInit();
    return &StarSystemHost::instance->stars;
}

// The saved choice.

bool LevelMenuManager::IsCustomLevel() const {
    const int custom = SaveManager::LoadInt(KEY_CUSTOM_LEVEL, -1);
    const int frontier = Frontier();
    // A choice that fails the check counts as no replay. The save is left as it is, so the warning
    // can repeat until a new choice is written.
    if (!levelmenu::IsValidCustomLevel(custom, frontier)) {
        Log::Warning("saved CustomLevel ", custom, " is not a level the menu offers (frontier ", frontier,
                     "); playing the frontier");
        return false;
    }
    return levelmenu::IsReplay(custom, frontier);
}

int LevelMenuManager::FetchCustomLevel() const {
    // A saved -1 comes out as 0, so the result cannot show whether a replay was chosen;
    // IsCustomLevel answers that. The upper bound keeps a replay from passing the frontier: with
    // frontier 7, a saved 9 gives 7.
    return std::clamp(SaveManager::LoadInt(KEY_CUSTOM_LEVEL, 1), 0, Frontier());
}

bool LevelMenuManager::SagaMapOn() const {
    return sagaMap3DHandler && ABTest::Current().saga_map;
}

int LevelMenuManager::MaxAvailableLevel() {
    if (!StarsOn() || !SagaMapOn()) return -1;
    return sagaMap3DHandler->GetMaxAvailableLevel();
}

void LevelMenuManager::OnLevelBuilt() {
    if (!StarsOn() || SagaMapOn()) return;
    // Counts first and reports second, so the event's value includes this replay. Both calls test
    // the same condition and so act together.
    UpdateLevelReplays();
    FireLevelReplayedEvent();
}

bool LevelMenuManager::IsMenuActive() const {
    // Only the island map holds back the start-up pop-ups; the list does not.
    return SagaMapOn() && sagaMap3DHandler->IsMapActive();
}

bool LevelMenuManager::IsMenuOpen() const {
    return _levelMenuPanel && _levelMenuPanel->activeSelf();
}

// The button and the list.

void LevelMenuManager::ToggleMenuButton(bool state) {
    if (_levelMenuButton) _levelMenuButton->SetActive(state);
}

void LevelMenuManager::SpawnLevelButtons() {
    if (SagaMapOn()) {
        sagaMap3DHandler->InitSagaMap();
        if (StarSystem* stars = Stars(); stars && _menuButtonStars)
            _menuButtonStars->SetText(std::to_string(stars->GetAllCollectedStars()));
        return;
    }
    if (!levelButtonTemplate || !_levelButtonsParent) return;
    // The old buttons go before new ones are made, so a repeated call leaves no duplicates in the
    // list.
    for (LevelMenuItem* item : _allLevelItems)
        if (item) world().Destroy(item->gameObject());
    _allLevelItems.clear();
    StarSystem* stars = Stars();
    // OpenLevelMenu looks buttons up by level index, so they must be stored in order from level 1:
    // index 4 has to find button 5. The same step of one turns an entry's number into the index
    // for its star count.
    for (const levelmenu::LevelButtonEntry& entry : levelmenu::LevelButtons(Frontier(), _levelButtonsCount)) {
        LevelMenuItem* item = levelButtonTemplate(_levelButtonsParent, entry);
        if (!item) continue;
        const int collected = stars ? stars->GetCollectedStarsInLevel(entry.levelNumber - 1) : 0;
        item->InitButton(entry.levelNumber, entry.isBonus, entry.isUnlocked, this, collected);
        _allLevelItems.push_back(item);
    }
    if (_menuButtonStars && stars) _menuButtonStars->SetText(std::to_string(stars->GetAllCollectedStars()));
}

void LevelMenuManager::OpenLevelMenu(bool openedViaButton) {
    if (SagaMapOn()) {
        sagaMap3DHandler->OpenMap(openedViaButton);
        return;
    }
    if (StarSystem* stars = Stars(); stars && _starsCount)
        _starsCount->SetText(std::to_string(stars->GetAllCollectedStars()));
    if (_levelMenuPanel) _levelMenuPanel->SetActive(true);
    // Shown when the player opened the menu; the home-screen step passes false and hides it.
    if (_closeButton) _closeButton->SetActive(openedViaButton);
    const int level = LevelInPlay();
    if (level >= 0 && level < static_cast<int>(_allLevelItems.size())) _currentLevelItem = _allLevelItems[level];
    LevelMenuItem* focus = _currentLevelItem;
    if (!focus) {
        // If the level in play has no button and none is remembered, the focus goes to the
        // frontier's button or the last one. With frontier 25 and 20 buttons, min(25, 19) picks
        // the twentieth; an empty list gives -1 and no focus.
        const int at = std::min(Frontier(), static_cast<int>(_allLevelItems.size()) - 1);
        if (at >= 0) focus = _allLevelItems[static_cast<size_t>(at)];
    }
    // One frame later, once the list is laid out, glide to the button.
    if (scrollRect && focus && focus->rectTrans) {
        StartCoroutine(FocusNextFrame(focus->rectTrans));
    }
    if (openedViaButton) {
        // The stored count covers plays already ended, so the one ahead is that plus one: two
        // counted attempts report Attempt_3. A menu opened by the home-screen step sends no event.
        const int v = VisualLevel();
        Service().DesignEvent("Menu:LevelSelection:Opened:Level_" + std::to_string(v) + ":Attempt_" +
                                  std::to_string(GetLevelAttemptValue(v) + 1),
                              0);
    }
}

Routine LevelMenuManager::FocusNextFrame(RectTransform* target) {
    co_await NextFrame();
    if (scrollRect && target) scrollRect->FocusOn(target, 0.35f);
}

void LevelMenuManager::ClosedLevelMenu() {
    if (_levelMenuPanel) _levelMenuPanel->SetActive(false);
    const int v = VisualLevel();
    Service().DesignEvent("Menu:LevelSelection:Closed:Level_" + std::to_string(v) + ":Attempt_" +
                              std::to_string(GetLevelAttemptValue(v) + 1),
                          0);
}

// The choice goes into the save before the restart, because IsCustomLevel and FetchCustomLevel
// read it from there. The menu flag must be cleared too: UpdateLevelReplays and
// FireLevelReplayedEvent do nothing while it is set, so a leftover true would leave this replay
// uncounted.
void LevelMenuManager::LevelButtonClicked(int levelNumber) {
    SaveManager::SaveInt(KEY_CUSTOM_LEVEL, levelmenu::CustomLevelForButton(levelNumber, Frontier()));
    UpdateMenuStatus(false);
    Log::Info("level menu: level ", levelNumber, " chosen");
    if (GameManager::gm) GameManager::gm->RestartGameForCustomLevel();
}

void LevelMenuManager::UpdateMenuStatus(bool state) {
    SaveManager::SaveBool(KEY_SHOULD_SHOW_MENU, state);
}

// Counters.

void LevelMenuManager::LoadLevelAttemptsData() {
    // A missing or unreadable record gives fresh counts built from the frontier's visible number.
    // Nothing is written back here; the save changes with the next counted attempt or replay.
    if (!SaveManager::KeyExists(KEY_LEVEL_ATTEMPTS_DATA)) {
        _levelMenuAttemptsData = levelmenu::FreshAttempts(LevelIndicesHelper::GetVisibleLevelIndex(Frontier()));
        return;
    }
    const std::string text = SaveManager::LoadString(KEY_LEVEL_ATTEMPTS_DATA, "");
    if (!levelmenu::ParseAttempts(text, _levelMenuAttemptsData)) {
        Log::Warning("saved LevelMenuAttempts is not a counter record; the counts start again");
        _levelMenuAttemptsData = levelmenu::FreshAttempts(LevelIndicesHelper::GetVisibleLevelIndex(Frontier()));
    }
}

void LevelMenuManager::SaveLevelAttemptsData() const {
    SaveManager::SaveString(KEY_LEVEL_ATTEMPTS_DATA, levelmenu::AttemptsToJson(_levelMenuAttemptsData));
}

void LevelMenuManager::UpdateLevelAttempts() {
    // Replays are kept out of the attempts, since UpdateLevelReplays counts them when the level is
    // built.
    if (IsCustomLevel()) return;
    _levelMenuAttemptsData.AddAttempt(VisualLevel());
    SaveLevelAttemptsData();
}

void LevelMenuManager::UpdateLevelReplays() {
    if (!IsCustomLevel() || SaveManager::LoadBool(KEY_SHOULD_SHOW_MENU, false)) return;
    _levelMenuAttemptsData.AddReplay(VisualLevel());
    SaveLevelAttemptsData();
}

int LevelMenuManager::GetLevelAttemptValue(int levelNumber) {
    if (_levelMenuAttemptsData.levelAttempts.empty()) LoadLevelAttemptsData();
    return _levelMenuAttemptsData.Attempts(levelNumber);
}

int LevelMenuManager::GetLevelReplaysValue(int levelNumber) {
    // The attempts list, not the replays, tells whether the record still needs loading, as in
    // GetLevelAttemptValue.
    if (_levelMenuAttemptsData.levelAttempts.empty()) LoadLevelAttemptsData();
    return _levelMenuAttemptsData.Replays(levelNumber);
}

// The finish and failure hooks call this after UpdateLevelAttempts, so the count already includes
// the play just ended and needs no plus one, unlike the opened and closed events.
void LevelMenuManager::TrackTotalStarsEvent() {
    const int v = VisualLevel();
    StarSystem* stars = Stars();
    Service().DesignEvent("Menu:LevelSelection:Stars:Level_" + std::to_string(v) + ":Attempt_" +
                              std::to_string(GetLevelAttemptValue(v)),
                          static_cast<float>(stars ? stars->GetCollectedStars() : 0));
}

void LevelMenuManager::FireLevelReplayedEvent() {
    if (!IsCustomLevel() || SaveManager::LoadBool(KEY_SHOULD_SHOW_MENU, false)) return;
    const int v = VisualLevel();
    Service().DesignEvent("Menu:LevelSelection:LevelReplayed:Level_" + std::to_string(v),
                          static_cast<float>(GetLevelReplaysValue(v)));
}

// Leaves the notes the next home screen's reward works from. A replay does not touch
// ClearedPreviousLevel. ClearedCustomLevel is written when the play added stars: 3 now against 1
// before notes the level, 1 against 1 does not.
void LevelMenuManager::SetClearedLevel(int clearedLevel, int previouslyOwnedStars) {
    if (!isCustomLevel) SaveManager::SaveInt(KEY_CLEARED_PREVIOUS_LEVEL, clearedLevel);
    SaveManager::SaveInt(KEY_PREVIOUSLY_EARNED_STARS, previouslyOwnedStars);
    StarSystem* stars = Stars();
    if (stars && stars->GetCollectedStars() > previouslyOwnedStars)
        SaveManager::SaveInt(KEY_CLEARED_CUSTOM_LEVEL, clearedLevel);
}

// How the play went.

void LevelMenuManager::OnLevelCompleted() {
    if (!StarsOn()) return;
    const int level = LevelInPlay();
    StarSystem* stars = Stars();
    SetClearedLevel(level, stars ? stars->GetPreviouslyOwnedStars() : 0);
    // A level other than the frontier is a replay, so the next home screen is asked for the menu.
    if (level != Frontier()) UpdateMenuStatus(true);
    if (SagaMapOn()) return;
    UpdateLevelAttempts();
    TrackTotalStarsEvent();
}

void LevelMenuManager::OnLevelFailed() {
    if (!StarsOn()) return;
    if (LevelInPlay() != Frontier()) UpdateMenuStatus(true);
    if (SagaMapOn()) return;
    UpdateLevelAttempts();
    TrackTotalStarsEvent();
}

void LevelMenuManager::OnRestart(bool won) {
    if (!StarsOn()) return;
    GameManager* gm = GameManager::gm;
    if (won) {
        // A win asks for the menu except after a bonus level played at the frontier. Without a win
        // the flag follows whether this was a replay, so a restart at the frontier also clears a
        // flag left from before.
        if (isCustomLevel || !(gm && gm->isBonusLevel)) UpdateMenuStatus(true);
    } else {
        UpdateMenuStatus(LevelInPlay() != Frontier());
    }
}

// The home screen.

void LevelMenuManager::StartHomeScreenStep() {
    // A second start in the same scene would run two rewards over the same stars and button.
    if (stepStarted_) return;
    stepStarted_ = true;
    StartCoroutine(HomeScreenStep());
}

Routine LevelMenuManager::HomeScreenStep() {
    const bool tutorialDone = SaveManager::LoadBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, false);
    // Even without a menu the step must be marked done, because HomeScreenStepDone reports that
    // flag to the core.
    if (!tutorialDone || !StarsOn()) {
        ToggleMenuButton(false);
        SetFirstLaunchFlag(false);
        homeScreenStepDone_ = true;
        co_return;
    }
    ToggleMenuButton(true);
    // The buttons must exist before the reward check, which may open the menu and look for one to
    // focus on. The step counts as done once that check, animation included, has ended.
    SpawnLevelButtons();
    co_await StartCoroutine(CheckPreviousLevelReward());
    homeScreenStepDone_ = true;
}

Routine LevelMenuManager::CheckPreviousLevelReward() {
    levelmenu::HomeScreenInput in;
    // The saved notes are copied first, because the reward sequences erase two of them before they
    // play.
    in.isFirstLaunch = isFirstLaunch();
    in.shouldShowMenu = SaveManager::LoadBool(KEY_SHOULD_SHOW_MENU, false);
    in.clearedPreviousLevel = SaveManager::LoadInt(KEY_CLEARED_PREVIOUS_LEVEL, -1);
    in.clearedCustomLevel = SaveManager::LoadInt(KEY_CLEARED_CUSTOM_LEVEL, -1);
    in.testStarsEarning = _testStarsEarning;
    const int frontier = Frontier();
    // Corrects both copies in place through pointers. -1 means no level, and the frontier itself
    // is allowed: with frontier 7, a saved 7 stays and a saved 9 becomes -1.
    for (int* cleared : {&in.clearedPreviousLevel, &in.clearedCustomLevel}) {
        if (*cleared < -1 || *cleared > frontier) {
            Log::Warning("saved cleared level ", *cleared, " is beyond the frontier ", frontier,
                         "; no star reward for it");
            *cleared = -1;
        }
    }
    const levelmenu::HomeScreenPlan plan = levelmenu::PlanHomeScreen(in);
    if (plan.starRewardLevel != -1 && SagaMapOn())
        co_await StartCoroutine(SagaMapStarRewardSequence(plan.starRewardLevel));
    else if (plan.starRewardLevel != -1)
        co_await StartCoroutine(StarRewardSequenceNew(plan.starRewardLevel));
    else if (plan.openMenu)
        OpenLevelMenu(false);
    // Done after whichever branch ran, once the plan has used the old values. Left in place, the
    // notes would bring the same reward or menu up again at the next home screen.
    SetFirstLaunchFlag(false);
    SaveManager::SaveInt(KEY_CLEARED_PREVIOUS_LEVEL, -1);
    SaveManager::SaveInt(KEY_CLEARED_CUSTOM_LEVEL, -1);
    UpdateMenuStatus(false);
}

namespace {

// The stars the cleared level held before its play, as saved when it started.
int SavedPreviouslyEarnedStars() {
    // A missing key reads as -1 and is handled like a bad value, so the comparison then starts
    // from no stars.
    const int previously = SaveManager::LoadInt(LevelMenuManager::KEY_PREVIOUSLY_EARNED_STARS, -1);
    if (previously < 0 || previously > stars::kMaxStars) {
        Log::Warning("saved PreviouslyEarnedStars ", previously, " is not a star count; counting from 0");
        return 0;
    }
    return previously;
}

}  // namespace

// The island map's variant: the map shows the stars landing on the cleared node and flying
// into its lock; the menu waits for it.
Routine LevelMenuManager::SagaMapStarRewardSequence(int clearedLevel) {
    // Erased before the animation rather than after it, so a scene that ends midway does not play
    // the same reward again. `clearedLevel` carries the level from here on.
    SaveManager::SaveInt(KEY_CLEARED_PREVIOUS_LEVEL, -1);
    SaveManager::SaveInt(KEY_CLEARED_CUSTOM_LEVEL, -1);
    StarSystem* stars = Stars();
    const int previously = SavedPreviouslyEarnedStars();
    const int now = stars ? stars->GetCollectedStarsInLevel(clearedLevel) : 0;
    _tempStarCount = levelmenu::NewStars(now, previously, _testStarsEarning);
    // Leaves before rewardRunning_ is set, so RewardRunning does not report a reward with nothing
    // to show.
    if (_tempStarCount <= 0 || !sagaMap3DHandler) co_return;
    rewardRunning_ = true;
    Log::Info("level menu: ", _tempStarCount, " new stars of level ", clearedLevel + 1, " fly on the map (t=", time().time,
              ")");
    sagaMap3DHandler->StartGrantStars(_tempStarCount, clearedLevel, _testStarsEarning ? 0 : previously, _tempStarCount);
    // The condition is tested on later frames and captures just the map pointer. HomeScreenStep
    // stays suspended until the granting ends, which delays its done flag.
    SagaMapSeam* map = sagaMap3DHandler;
    co_await WaitWhile([map] { return map->IsGrantingStars(); });
    rewardRunning_ = false;
}

Routine LevelMenuManager::StarRewardSequenceNew(int clearedLevel) {
    SaveManager::SaveInt(KEY_CLEARED_PREVIOUS_LEVEL, -1);
    SaveManager::SaveInt(KEY_CLEARED_CUSTOM_LEVEL, -1);
    StarSystem* stars = Stars();
    const int previously = SavedPreviouslyEarnedStars();
    const int now = stars ? stars->GetCollectedStarsInLevel(clearedLevel) : 0;
    // Capped at the number of star objects, because the loops below index _stars without a bounds
    // check. Three new stars with two objects show two; the label still ends on the full total.
    _tempStarCount = std::min(levelmenu::NewStars(now, previously, _testStarsEarning),
                              static_cast<int>(_stars.size()));
    if (_tempStarCount <= 0) co_return;
    rewardRunning_ = true;
    Log::Info("level menu: ", _tempStarCount, " new stars of level ", clearedLevel + 1, " fly in (t=",
              time().time, ")");
    const int total = stars ? stars->GetAllCollectedStars() : 0;
    // SpawnLevelButtons has already put the full total on the button, so the label steps back for
    // the count-up: a total of 12 with 2 new stars shows 10, then 11 and 12 as they land.
    int shown = std::max(total - _tempStarCount, 0);
    if (_menuButtonStars) _menuButtonStars->SetText(std::to_string(shown));

    ToggleMenuButton(false);
    co_await WaitForSeconds(0.2);

    // The screen darkens under the button, which comes up on the reward's canvas.
    Transform* buttonParent = _levelMenuButton ? _levelMenuButton->transform()->parent() : nullptr;
    // The button's place and the canvas's sorting order are noted before anything moves, because
    // the end of the sequence puts them back.
    const int siblingIndex = _levelMenuButton ? _levelMenuButton->transform()->GetSiblingIndex() : 0;
    const int blockerOrder = _touchBlockerCanvas ? _touchBlockerCanvas->sortingOrder : 0;
    if (_touchBlockerCanvas) {
        _touchBlockerCanvas->sortingOrder = 95;
        _touchBlockerCanvas->gameObject()->SetActive(true);
    }
    if (_touchBlockerImage) {
        _touchBlockerImage->gameObject()->SetActive(true);
        // The cover starts clear and darkens over 0.5 s, the same length as the wait below, so the
        // button comes up once the dimming is done.
        _touchBlockerImage->color.a = 0;
        DOFade(_touchBlockerImage, 0.6f, 0.5f).SetEase(Ease::Linear);
    }
    co_await WaitForSeconds(0.5);

    if (_levelMenuButton) {
        if (_touchBlockerCanvas) _levelMenuButton->transform()->SetParent(_touchBlockerCanvas->transform(), false);
        _levelMenuButton->SetActive(true);
        Transform* t = _levelMenuButton->transform();
        // Ends a scale tween still running on the button; otherwise two tweens would write the
        // same scale.
        DOKill(t);
        t->SetLocalScale(Vec3::Zero());
        DOScale(t, 1.0f, 0.2f).SetEase(Ease::OutBack);
    }
    // Turns on as many slots as there are new stars. The one-frame wait gives a layout time to
    // place them before the next loop copies their positions.
    for (size_t i = 0; i < _starPositions.size(); ++i)
        if (_starPositions[i]) _starPositions[i]->gameObject()->SetActive(static_cast<int>(i) < _tempStarCount);
    co_await NextFrame();

    for (int i = 0; i < _tempStarCount; ++i) {
        StarData* star = _stars[static_cast<size_t>(i)];
        // A missing star is skipped together with its pause; the flying loop repeats the test and
        // skips it too.
        if (!star || !star->_starRect) continue;
        if (i < static_cast<int>(_starPositions.size()) && _starPositions[static_cast<size_t>(i)])
            star->_starRect->anchoredPosition = _starPositions[static_cast<size_t>(i)]->anchoredPosition;
        star->gameObject()->SetActive(true);
        star->ToggleStarState(true);
        Transform* t = star->transform();
        t->SetLocalScale(Vec3::Zero());
        DOScale(t, 1.0f, 0.15f).SetEase(Ease::OutBack);
        star->EnableVFX();
        co_await WaitForSeconds(0.15);
    }
    co_await WaitForSeconds(0.5);

    // Each star flies into the button, which bumps as it lands. The durations vary a little,
    // from a generator of the menu's own, so the game's random sequence is left alone.
    Rng rng(static_cast<uint32_t>(clearedLevel + 1) * 2654435761u);
    // The landing callbacks count through a pointer to a local of this coroutine, so it must still
    // be alive when the last star lands. With Value between 0 and 1 that is at most 0.5 + 0.15 =
    // 0.65 s after its launch, while the waits of 0.2 and 1.5 s below hold the coroutine for 1.7
    // s. Shorten them with this in mind.
    int* counter = &shown;
    Text* label = _menuButtonStars;
    for (int i = 0; i < _tempStarCount; ++i) {
        StarData* star = _stars[static_cast<size_t>(i)];
        if (!star || !star->_starRect || !_starTarget) continue;
        // The generator's seed depends on the level alone, so the same level repeats the same
        // timings.
        const float fly = 0.35f + 0.15f * rng.Value();
        const float shrink = 0.1f + 0.05f * rng.Value();
        Transform* bg = _levelMenuBg;
        Transform* t = star->transform();
        // Flight, shrink, count and bump are chained by completion callbacks, so the number rises
        // when the star has vanished into the button, not when it sets off. The count comes before
        // the test of `bg`, so it goes on without a background to bump.
        DOAnchorPos(star->_starRect, _starTarget->anchoredPosition, fly).SetEase(Ease::Linear).OnComplete([t, shrink, bg, counter, label] {
            DOScale(t, 0.0f, shrink).SetEase(Ease::Linear).OnComplete([bg, counter, label] {
                ++*counter;
                if (label) label->SetText(std::to_string(*counter));
                if (!bg) return;
                // Launches are 0.2 s apart but flight times vary, so a star can land during the
                // previous 0.2 s bump. Killing that tween and resetting the scale starts the new
                // bump from normal size.
                DOKill(bg);
                bg->SetLocalScale(Vec3::One());
                DOScale(bg, 1.2f, 0.1f).SetEase(Ease::Linear).OnComplete([bg] {
                    DOScale(bg, 1.0f, 0.1f).SetEase(Ease::Linear);
                });
            });
        });
        co_await WaitForSeconds(0.2);
    }
    co_await WaitForSeconds(1.5);

    if (_touchBlockerImage) DOFade(_touchBlockerImage, 0.0f, 0.2f).SetEase(Ease::Linear);
    co_await WaitForSeconds(0.2);
    if (_touchBlockerImage) _touchBlockerImage->gameObject()->SetActive(false);
    // The stars have shrunk to nothing by now; the next reward sets their scale anew.
    for (StarData* star : _stars)
        if (star) star->gameObject()->SetActive(false);
    // The button has to leave the reward's canvas before that is switched off, or it would be
    // hidden with it. Parent first, then sibling index, since the index refers to the old parent's
    // children.
    if (_levelMenuButton && buttonParent) {
        _levelMenuButton->transform()->SetParent(buttonParent, false);
        _levelMenuButton->transform()->SetSiblingIndex(siblingIndex);
        _levelMenuButton->transform()->SetLocalScale(Vec3::One());
    }
    if (_touchBlockerCanvas) {
        _touchBlockerCanvas->sortingOrder = blockerOrder;
        _touchBlockerCanvas->gameObject()->SetActive(false);
    }
    // Writes the total outright, so the label is right even if a star was skipped or the count was
    // capped.
    if (_menuButtonStars) _menuButtonStars->SetText(std::to_string(total));
    // RewardRunning stays true through this last pause, and the caller clears its saved flags
    // after it.
    co_await WaitForSeconds(0.3);
    rewardRunning_ = false;
}

}  // namespace sh::game
