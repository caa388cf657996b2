#pragma once
// The word hunt, for the whole run (static `instance`; a second copy destroys itself). On
// levels with letters it gives the level's letter tiles the letters the word still misses;
// the hole collects them, the word panel fills, and a level completed with nothing missing
// opens the reward screen. Progress lives in the preferences store and is saved only when a
// level is completed: letters taken on a failed level are lost unless the player revives. A
// whole word stays saved until its reward screen is answered; one found at start-up (the game
// closed on the screen) is paid then.
//
// The game controller's moments reach it through the scene's wiring: Initialize and
// OnLevelStart as the start screen is set up, OnRevive, HideLetters when play ends, and
// OnLevelCompleted (then ShowRewards) once the level's coins have landed. WordHuntEnded is
// raised when the reward screen closes.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "game/wordhunt/WordHuntContent.h"

namespace sh::game {

class UI_WordHuntPanel;
class UI_WordHuntRewardScreenBase;
class CurrencyManager;
class LetterCollectable;
struct ABTestValues;

class WordHuntManager : public Behaviour {
public:
    static WordHuntManager* instance;

    static constexpr const char* KEY_CURRENT_WORD = "WORD_HUNT_CurrentWord";
    static constexpr const char* KEY_CURRENT_WORD_INDEX = "WORD_HUNT_CurrentWordIndex";
    static constexpr const char* KEY_MISSING_LETTERS = "WORD_HUNT_MissingLetters";
    static constexpr const char* KEY_CURRENT_REWARD_INDEX = "WORD_HUNT_CurrentRewardIndex";
    static constexpr const char* KEY_HAS_CLAIMED_ANY_REWARD = "WORD_HUNT_HasClaimedAnyReward";
    static constexpr const char* KEY_TIME_SPENT = "WORD_HUNT_TimeSpentOnWordHunt";
    static constexpr const char* KEY_LETTER_COLLECTED_LEVEL = "LetterCollectedLevel_";
    // Seconds from a claim to the screen closing.
    static constexpr float kCloseDelay = 2;

    // The scene's panel and reward screen (each game scene hands over its own).
    Handle<UI_WordHuntPanel> _wordPanel;
    Handle<UI_WordHuntRewardScreenBase> _rewardScreen;
    BaseWordHuntRewardData _bestReward;
    std::vector<BaseWordHuntRewardData> _rewards;
    bool _enabled = true;
    bool initializeOnAwake = true;
    std::vector<std::string> _words;
    std::vector<int> _letterGroupsSize;
    bool _wordsAreLettersGroup = false;
    bool _pickWordsInRandomOrder = false;
    bool _spawnLettersInRandomOrder = false;
    int _startAtLevel = 1;
    int _levelsInterval = 1;
    bool _rvEnabledToClaimReward = true;
    bool _rvEnabledToClaimAdditionalReward = false;
    bool _getBestRewardOnFirstWordCompleted = false;
    bool IsInitialized = false;
    bool clickedOnClaimReward = false;
    bool letterCollectedInThisLevel = false;
    float _timeSpentOnWordHunt = 0;
    bool _clockTimeSpent = false;
    std::string MissingLettersOnCurrentLevel;
    std::string _uncollectedLettersOnCurrentLevel;
    Signal<char> LetterCollected;
    Signal<> WordHuntEnded;

    // The scene's wallets the rewards fly to.
    Handle<CurrencyManager> coinWallet, gemWallet;

    // The words, order flags and rewards of the content file.
    void SetContent(const WordHuntContent& content);

    // With the test settings (`lettersCollection...`); the plain form keeps the fields' values.
    void Initialize(bool wordHuntEnabled, int startAtLevel, int levelsInterval, bool rvEnabledToClaimReward,
                    bool rvEnabledToClaimAdditionalReward, bool getBestRewardOnFirstWordCompleted);
    void Initialize();

    // The game scene's start, in one call: Initialize with the test settings, then, with
    // `lettersCollection` on, OnLevelStart with the level's pattern index. This is the entry
    // point the start screen's set-up calls.
    void OnGameSceneStart(const ABTestValues& settings, int patternIndex);

    bool ShouldShowLetters(int levelIndex) const;
    void OnLevelStart(int levelIndex);
    void OnRevive();
    void HideLetters();
    void OnLevelCompleted(bool& didCompleteWord);
    void ShowRewards();

    // The saved values.
    std::string CurrentWord() const;
    void SetCurrentWord(const std::string& word);
    int CurrentWordIndex() const;
    void SetCurrentWordIndex(int index);
    std::string MissingLetters() const;
    void SetMissingLetters(const std::string& letters);
    int CurrentRewardIndex() const;
    void SetCurrentRewardIndex(int index);
    bool HasClaimedAnyReward() const;
    void SetHasClaimedAnyReward(bool claimed);
    float TimeSpentOnWordHunt() const;
    void SetTimeSpentOnWordHunt(float seconds);
    static bool LetterCollectedOnLevel(int levelIndex);

    // The pattern index of the level in play (-1 before the first level start).
    int CurrentLevel() const { return levelIndex_; }
    // Whether letters were due on the level in play.
    bool LevelHasLetters() const { return levelHasLetters_; }
    // "closed", "open", "claimed" (for the state dump and tests).
    const char* RewardScreenState() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReportPackage();
    void CheckSavedProgress();
    void PayOwedReward();
    void SetNewWord();
    void ShowLetters();
    void OnLetterCollected(char letter, Vec2 screenPoint, bool fromWorld);
    void ShowPanel();
    void ClaimOne(const BaseWordHuntRewardData& reward);
    void ClaimBoth(const BaseWordHuntRewardData& reward, const BaseWordHuntRewardData& additional);
    void Declined();
    void CloseRewardScreen();
    void Pay(const BaseWordHuntRewardData& reward) const;
    void PublishState();
    int WordCount() const;

    int levelIndex_ = -1;
    bool levelHasLetters_ = false;
    bool screenOpen_ = false;
    int offeredReward_ = -1;     // position of the reward on the screen (-1: the best reward)
    int offeredAdditional_ = -1;
};

}  // namespace sh::game
