#pragma once
// The word hunt's decisions as plain code: which levels carry letters, the next word, which
// letters a level's tiles get, how the word's slots read, which rewards a completed word
// offers and where the reward index goes after a claim, and the check of saved progress.

#include <string>
#include <string_view>
#include <vector>

namespace sh {
class Rng;
}

namespace sh::game::wordhunt {

inline constexpr const char* kPackageId = "QuillonGames.MetaSytems.WordHunt";
// The longest word the panel has room for; a saved word longer than this is not ours.
inline constexpr int kMaxWordLength = 12;

// Letters are due on a pattern index: there are words, it is not below `startAtLevel`, and it
// falls on the interval from there (an interval of 0 or less: every level from there).
bool ShouldShowLetters(bool hasWords, int startAtLevel, int levelsInterval, int patternIndex);

// An upper-case letter A..Z, the only characters the tiles and slots carry.
bool IsWordLetter(char c);

// Removes the first occurrence of `letter`; false when there is none.
bool RemoveFirst(std::string& letters, char letter);

// The slots of `word` with `missing` still to find: from the last letter back, a letter that
// occurs in what is left of `missing` is unclaimed (that occurrence is used up), any other is
// claimed. With repeated letters the later ones are the missing ones.
std::vector<bool> ClaimedSlots(std::string_view word, std::string missing);

// The next word: at random a uniform index in [0, count), otherwise the saved index, which
// then moves on by one and wraps at count. `count` > 0.
struct WordPick {
    int index = 0;
    int savedIndexAfter = 0;
};
WordPick PickWord(bool randomOrder, int savedIndex, int count, Rng& rng);

// `length` letters, each drawn uniformly from A to Z.
std::string RandomLetters(int length, Rng& rng);

// The letters `pickups` tiles get, in tile order: as many as both allow, each the first of
// what is left of `missing`, or one at a random remaining position.
std::string LettersToPlace(std::string missing, int pickups, bool randomOrder, Rng& rng);

// The rewards a completed word offers: the best reward on the first word ever claimed (with
// that variant on), else the reward at the saved index; with the additional reward on, the
// one after it in the list. Positions are into the reward list; -1 is none.
struct RewardPick {
    bool best = false;
    int reward = -1;      // position of the offered reward (when not the best one)
    int additional = -1;  // position of the additional reward
};
RewardPick PickRewards(bool bestOnFirstWord, bool hasClaimedAny, int rewardIndex, int count,
                       bool additionalEnabled);
// The saved reward index after claiming the reward at `claimedPosition` (-1: the best reward,
// which is not in the list).
int RewardIndexAfterClaim(int claimedPosition, int count);

// The saved progress as read, and what of it can be trusted. A word that is not 1 to
// kMaxWordLength letters A..Z is dropped (a new word starts); missing letters that are not
// letters of the word are dropped (the collected ones stay collected); indexes outside their
// lists wrap into them; a time that is not a finite number of seconds from 0 starts at 0.
struct SavedProgress {
    std::string word;
    std::string missing;
    int wordIndex = 0;
    int rewardIndex = 0;
    float timeSpent = 0;
};
struct ProgressCheck {
    SavedProgress progress;
    std::vector<std::string> problems;  // one line per value mended
};
ProgressCheck CheckProgress(SavedProgress saved, int wordCount, int rewardCount);

// When the animated reward screen reveals its buttons (seconds from opening, real time): each
// active button in list order after a wait of `step`, or of `lastWait` for the last button of
// the list. An inactive button gets -1.
std::vector<float> RevealTimes(const std::vector<bool>& active, float step = 0.2f, float lastWait = 2.0f);

// Design events.
std::string WordStartedEvent(std::string_view word);
std::string LetterCollectedEvent(char letter);
std::string TimeSpentEvent(float seconds);
std::string WordCollectedEvent(std::string_view word);
std::string LettersMissedEvent(std::string_view letters);
std::string RewardClaimedEvent(std::string_view name);
std::string RewardsClaimedEvent(std::string_view first, std::string_view second);

}  // namespace sh::game::wordhunt
