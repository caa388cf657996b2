#pragma once
// The level menu of one scene (the game controller's `levelMenuManager`): the home screen's
// button that opens a scrolling list of the levels with their stars, replays of older levels
// that leave the frontier where it is, the stars of the last play flying into the button, and
// per-level counts of attempts and replays with the menu's analytics.
//
// Only with the star system on and once the tutorial level is complete does the button show.
// Saved keys: "LevelMenuAttempts", "CustomLevel", "ShouldShowMenu", "ClearedPreviousLevel",
// "ClearedCustomLevel", "PreviouslyEarnedStars".

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/core/LevelMenuSeam.h"
#include "game/levelmenu/LevelMenuRules.h"
#include "game/levelmenu/SagaMapSeam.h"

namespace sh {
class Canvas;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace sh

namespace sh::game {

class LevelMenuItem;
class SagaMapHandler;
class StarData;
class StarSystem;

class LevelMenuManager : public Behaviour, public LevelMenuSeam {
public:
    static constexpr const char* KEY_LEVEL_ATTEMPTS_DATA = "LevelMenuAttempts";
    static constexpr const char* KEY_CUSTOM_LEVEL = "CustomLevel";
    static constexpr const char* KEY_SHOULD_SHOW_MENU = "ShouldShowMenu";
    static constexpr const char* KEY_CLEARED_PREVIOUS_LEVEL = "ClearedPreviousLevel";
    static constexpr const char* KEY_CLEARED_CUSTOM_LEVEL = "ClearedCustomLevel";
    static constexpr const char* KEY_PREVIOUSLY_EARNED_STARS = "PreviouslyEarnedStars";

    static LevelMenuManager* instance;

    levelmenu::LevelMenuAttemptsData _levelMenuAttemptsData;
    // The island map (filled by its wiring); with the saga map on it builds and opens the menu.
    SagaMapSeam* sagaMap3DHandler = nullptr;
    // The flat saga map (game/flatsaga): kept here, never opened by the menu.
    SagaMapHandler* sagaMapHandler = nullptr;
    bool _testStarsEarning = false;
    int _levelButtonsCount = 20;
    Canvas* _touchBlockerCanvas = nullptr;  // the reward's own canvas, over the screen
    Image* _touchBlockerImage = nullptr;
    std::vector<StarData*> _stars;           // the flying reward stars
    std::vector<RectTransform*> _starPositions;
    RectTransform* _starTarget = nullptr;
    ScrollRect* scrollRect = nullptr;
    GameObject* _levelMenuButton = nullptr;
    Transform* _levelMenuBg = nullptr;
    GameObject* _levelMenuPanel = nullptr;
    GameObject* _closeButton = nullptr;
    // Makes one level button under `parent`; the first one made is button 1.
    std::function<LevelMenuItem*(Transform* parent, const levelmenu::LevelButtonEntry& entry)> levelButtonTemplate;
    Transform* _levelButtonsParent = nullptr;
    Text* _starsCount = nullptr;
    Text* _menuButtonStars = nullptr;  // the total on the home-screen button
    std::vector<LevelMenuItem*> _allLevelItems;
    int _tempStarCount = 0;
    LevelMenuItem* _currentLevelItem = nullptr;

    // Whether this is the first home screen since the program started.
    bool isFirstLaunch() const;
    void SetFirstLaunchFlag(bool state);

    void ToggleMenuButton(bool state);
    void SpawnLevelButtons();
    void OpenLevelMenu(bool openedViaButton);
    // The close button's action (the button also hides the panel).
    void ClosedLevelMenu();
    void LevelButtonClicked(int levelNumber);
    void UpdateMenuStatus(bool state);
    void SetClearedLevel(int clearedLevel, int previouslyOwnedStars);
    void UpdateLevelAttempts();
    void UpdateLevelReplays();
    int GetLevelAttemptValue(int levelNumber);
    int GetLevelReplaysValue(int levelNumber);
    void LoadLevelAttemptsData();
    void SaveLevelAttemptsData() const;
    void TrackTotalStarsEvent();
    void FireLevelReplayedEvent();
    Routine CheckPreviousLevelReward();
    Routine StarRewardSequenceNew(int clearedLevel);
    Routine SagaMapStarRewardSequence(int clearedLevel);
    // The saga map is on and the scene has the island map.
    bool SagaMapOn() const;

    // The finish and the restart tell the menu how the play went (stars on).
    void OnLevelCompleted();
    void OnLevelFailed();
    void OnRestart(bool won);

    // The seam the core sees.
    bool IsCustomLevel() const override;
    int FetchCustomLevel() const override;
    void OnLevelBuilt() override;
    bool IsMenuActive() const override;
    int MaxAvailableLevel() override;
    void StartHomeScreenStep() override;
    bool HomeScreenStepDone() const override { return homeScreenStepDone_; }

    bool IsMenuOpen() const;
    bool RewardRunning() const { return rewardRunning_; }
    // The saved index of the next level to play.
    int Frontier() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Routine HomeScreenStep();
    Routine FocusNextFrame(RectTransform* target);
    int LevelInPlay() const;
    int VisualLevel() const;
    bool StarsOn() const;
    StarSystem* Stars() const;
    void PublishState();

    bool homeScreenStepDone_ = false;
    bool rewardRunning_ = false;
    bool stepStarted_ = false;
};

}  // namespace sh::game
