/*
 * Works out the word hunt's choices from plain values: nothing is kept between calls, and the
 * caller stores what comes back, such as the next index to save. Letters are matched by count:
 * RemoveFirst uses up one occurrence at a time, and ClaimedSlots and CheckProgress rely on that
 * for words with repeated letters. Saved list indexes pass through Wrap, so one saved against a
 * longer list still lands in the current one.
 */
#include "game/wordhunt/WordHuntRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/hole/LevelPickups.h"

namespace sh::game::wordhunt {

namespace {

// `i` moved into [0, count); 0 for an empty list.
int Wrap(int i, int count) {
    if (count <= 0) return 0;
    // The second remainder is for negative values, since % keeps the sign of its left side: with 5
    // entries, -1 becomes -1 + 5 = 4, and 7 becomes 2.
    return ((i % count) + count) % count;
}

}  // namespace

bool ShouldShowLetters(bool hasWords, int startAtLevel, int levelsInterval, int patternIndex) {
    return hasWords && PickupRules::LettersShown(true, startAtLevel, levelsInterval, patternIndex);
}

bool IsWordLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool RemoveFirst(std::string& letters, char letter) {
    const size_t at = letters.find(letter);
    if (at == std::string::npos) return false;
    letters.erase(at, 1);
    return true;
}

std::vector<bool> ClaimedSlots(std::string_view word, std::string missing) {
    std::vector<bool> claimed(word.size(), true);
    // LETTER with TE missing: R stays claimed, the second E and the second T use up TE, and the
    // first T, the first E and L then read as claimed.
    for (size_t i = word.size(); i-- > 0;)
        if (RemoveFirst(missing, word[i])) claimed[i] = false;
    return claimed;
}

WordPick PickWord(bool randomOrder, int savedIndex, int count, Rng& rng) {
    if (count <= 0) return {};
    // A random pick does not move the saved index on, it only wraps it. In order, saved index 4 of
    // 5 words picks word 4 and leaves 0 to save.
    if (randomOrder) return {rng.Range(0, count), Wrap(savedIndex, count)};
    const int index = Wrap(savedIndex, count);
    return {index, (index + 1) % count};
}

std::string RandomLetters(int length, Rng& rng) {
    std::string letters;
    for (int i = 0; i < length; ++i) letters += static_cast<char>('A' + rng.Range(0, 26));
    return letters;
}

std::string LettersToPlace(std::string missing, int pickups, bool randomOrder, Rng& rng) {
    // Fixed before the loop because `missing` shrinks inside it; it also keeps the random range
    // from becoming empty. CAT with two tiles, in order, places CA.
    const int n = std::min(static_cast<int>(missing.size()), std::max(pickups, 0));
    std::string placed;
    for (int i = 0; i < n; ++i) {
        const size_t at = randomOrder ? static_cast<size_t>(rng.Range(0, static_cast<int>(missing.size()))) : 0;
        placed += missing[at];
        missing.erase(at, 1);
    }
    return placed;
}

RewardPick PickRewards(bool bestOnFirstWord, bool hasClaimedAny, int rewardIndex, int count,
                       bool additionalEnabled) {
    RewardPick pick;
    const int index = Wrap(rewardIndex, count);
    if (bestOnFirstWord && !hasClaimedAny)
        pick.best = true;
    else if (count > 0)
        pick.reward = index;
    // Counts on from the saved index even when the best reward is offered: index 0 of 3 then gives
    // the best reward plus position 1.
    if (additionalEnabled && count > 0) pick.additional = (index + 1) % count;
    return pick;
}

int RewardIndexAfterClaim(int claimedPosition, int count) {
    if (claimedPosition < 0 || count <= 0) return 0;
    return (claimedPosition + 1) % count;
}

ProgressCheck CheckProgress(SavedProgress saved, int wordCount, int rewardCount) {
    ProgressCheck check;
    SavedProgress& p = check.progress;
    p = saved;
    // An empty word passes, as all_of holds for no characters. The word has to be settled first,
    // because the missing letters are compared with it next.
    const bool wordIsLetters =
        std::all_of(p.word.begin(), p.word.end(), IsWordLetter) && p.word.size() <= kMaxWordLength;
    if (!wordIsLetters) {
        check.problems.push_back("the word in progress \"" + p.word + "\" is not a word of letters A to Z; a new word starts");
        p.word.clear();
        p.missing.clear();
    }
    // Only letters of the word can be missing, each at most as often as the word has it.
    std::string left = p.word, kept, dropped;
    // CAT with TTX missing keeps one T and drops TX.
    for (char c : p.missing) {
        if (RemoveFirst(left, c))
            kept += c;
        else
            dropped += c;
    }
    if (!dropped.empty()) {
        check.problems.push_back("the missing letters \"" + p.missing + "\" hold \"" + dropped +
                                 "\", which the word \"" + p.word + "\" does not; they are dropped");
        p.missing = kept;
    }
    if (wordCount > 0 && (p.wordIndex < 0 || p.wordIndex >= wordCount)) {
        check.problems.push_back("the next word's index " + std::to_string(p.wordIndex) + " is outside the " +
                                 std::to_string(wordCount) + " words; it wraps round");
        p.wordIndex = Wrap(p.wordIndex, wordCount);
    }
    if (rewardCount > 0 && (p.rewardIndex < 0 || p.rewardIndex >= rewardCount)) {
        check.problems.push_back("the next reward's index " + std::to_string(p.rewardIndex) + " is outside the " +
                                 std::to_string(rewardCount) + " rewards; it wraps round");
        p.rewardIndex = Wrap(p.rewardIndex, rewardCount);
    }
    // The finite test is needed beside the sign test, since NaN < 0 is false.
    if (!std::isfinite(p.timeSpent) || p.timeSpent < 0) {
        check.problems.emplace_back("the time spent on the word hunt is not a count of seconds; it starts at 0");
        p.timeSpent = 0;
    }
    return check;
}

std::vector<float> RevealTimes(const std::vector<bool>& active, float step, float lastWait) {
    std::vector<float> at(active.size(), -1.0f);
    float t = 0;
    for (size_t i = 0; i < active.size(); ++i) {
        if (!active[i]) continue;
        // Waits add up, and `lastWait` goes by list position: with the default waits, on, off, on
        // gives 0.2, -1, 2.2, while on, on, off does not use it.
        t += i + 1 == active.size() ? lastWait : step;
        at[i] = t;
    }
    return at;
}

std::string WordStartedEvent(std::string_view word) {
    return "WordHunt:WordStarted:" + std::string(word);
}

std::string LetterCollectedEvent(char letter) {
    return "WordHunt:LettersCollected:" + std::string(1, letter);
}

std::string TimeSpentEvent(float seconds) {
    // Whole seconds, so 12.9 is sent as 12; the integer cast keeps to_string from adding decimals.
    return "WordHunt:TimeSpent:" + std::to_string(static_cast<long long>(std::floor(std::max(seconds, 0.0f))));
}

std::string WordCollectedEvent(std::string_view word) {
    return "WordHunt:WordCollected:" + std::string(word);
}

std::string LettersMissedEvent(std::string_view letters) {
    return "WordHunt:LettersMissed:" + std::string(letters);
}

std::string RewardClaimedEvent(std::string_view name) {
    return "WordHunt:RewardClaimed:" + std::string(name);
}

std::string RewardsClaimedEvent(std::string_view first, std::string_view second) {
    return "WordHunt:RewardsClaimed:" + std::string(first) + " and " + std::string(second);
}

}  // namespace sh::game::wordhunt
