#pragma once
// The level menu's decisions as plain code: which buttons the list holds and which are open,
// what a tap on a button saves, whether a saved choice is a replay, the saved counters, and
// what the home screen does about the last play (a star reward, or the menu by itself).

#include <string>
#include <string_view>
#include <vector>

namespace sh::game::levelmenu {

struct LevelButtonEntry {
    int levelNumber = 1;  // 1-based: button n plays level index n - 1
    bool isBonus = false;
    bool isUnlocked = false;
};

// Button n shows a bonus level for n = 4 and for n > 5 with n mod 4 = 1 (the bonus level
// indices 3, 8, 12, ...).
bool IsBonusButton(int levelNumber);
// The whole list for frontier `frontier` (the saved index of the next level to play):
// at least `levelButtonsCount` buttons, or frontier + 2 when the frontier's button would not
// fit; button 1 is always open and never a bonus, buttons up to frontier + 1 are open.
std::vector<LevelButtonEntry> LevelButtons(int frontier, int levelButtonsCount);

// What "CustomLevel" becomes when button `levelNumber` is tapped: -1 for the frontier's
// own button (normal progress), else the button's level index.
int CustomLevelForButton(int levelNumber, int frontier);
// A saved choice is a replay when it is set and not the frontier.
bool IsReplay(int customLevel, int frontier);
// A saved choice the menu could have made: -1, or a level index from 0 to the frontier.
bool IsValidCustomLevel(int customLevel, int frontier);

// The saved counters ("LevelMenuAttempts"): attempts and replays per visual level number
// v, in slot v - 1.
struct LevelMenuAttemptsData {
    std::vector<int> levelAttempts;
    std::vector<int> levelReplays;

    // Appends zeros to both lists until `levelAttempts` holds `length` entries.
    void Grow(int length);
    // Adds one to slot max(v - 1, 0), growing first.
    void AddAttempt(int visualLevel);
    void AddReplay(int visualLevel);
    // The counts of visual level `n` (from 1), growing to n first.
    int Attempts(int n);
    int Replays(int n);
};
std::string AttemptsToJson(const LevelMenuAttemptsData& data);
// False (and `out` untouched) for malformed text or lists that are missing, not lists of
// whole numbers, or of different lengths; negative counts are read as 0.
bool ParseAttempts(std::string_view text, LevelMenuAttemptsData& out);
// The counters of a first launch: max(1, v) zeros in each list.
LevelMenuAttemptsData FreshAttempts(int visualLevel);

// New stars of a cleared level: what it holds now less what it held before the play.
int NewStars(int collectedNow, int previouslyEarned, bool testStarsEarning);

// The home screen's answer to the saved keys of the last play.
struct HomeScreenInput {
    bool isFirstLaunch = false;         // the first home screen since the program started
    bool shouldShowMenu = false;        // "ShouldShowMenu"
    int clearedPreviousLevel = -1;      // "ClearedPreviousLevel"
    int clearedCustomLevel = -1;        // "ClearedCustomLevel"
    bool testStarsEarning = false;
};
struct HomeScreenPlan {
    int starRewardLevel = -1;  // the level whose new stars fly in; -1: none
    bool openMenu = false;     // the menu opens by itself (no close button)
};
HomeScreenPlan PlanHomeScreen(const HomeScreenInput& in);

}  // namespace sh::game::levelmenu
