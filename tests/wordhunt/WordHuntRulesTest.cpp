// The word hunt's rules: which pattern indexes carry letters, the slots a word shows, the next
// word, the letters a level's tiles get, the rewards a word offers and the saved progress
// checked on start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "game/wordhunt/WordHuntRules.h"

namespace sh::game::wordhunt {
namespace {

TEST(WordHuntRules, LettersShowFromTheStartLevelOnTheInterval) {
    struct Case {
        bool hasWords;
        int start, interval, level;
        bool shown;
    };
    const Case cases[] = {
        {true, 1, 2, 1, true},  {true, 1, 2, 3, true},  {true, 1, 2, 5, true},
        {true, 1, 2, 0, false}, {true, 1, 2, 2, false}, {true, 1, 2, 4, false},
        {true, 3, 0, 2, false}, {true, 3, 0, 3, true},  {true, 3, 0, 40, true},  // interval 0: every level
        {true, 1, 1, 7, true},  {false, 1, 1, 7, false},                        // no words: never
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldShowLetters(c.hasWords, c.start, c.interval, c.level), c.shown)
            << "start " << c.start << " interval " << c.interval << " level " << c.level;
}

TEST(WordHuntRules, SlotsMissTheLastOccurrencesOfTheMissingLetters) {
    struct Case {
        const char* word;
        const char* missing;
        std::vector<bool> claimed;
    };
    const Case cases[] = {
        {"TANK", "NK", {true, true, false, false}},
        {"TANK", "TA", {false, false, true, true}},
        {"BOOM", "O", {true, true, false, true}},        // the later O is the missing one
        {"BOOM", "OO", {true, false, false, true}},
        {"BOOM", "", {true, true, true, true}},
        {"BOOM", "BOOM", {false, false, false, false}},
        {"JET", "X", {true, true, true}},                // a letter not in the word fills nothing
    };
    for (const Case& c : cases) EXPECT_EQ(ClaimedSlots(c.word, c.missing), c.claimed) << c.word << " / " << c.missing;
}

TEST(WordHuntRules, WordsComeInOrderAndWrapOrAtRandomInRange) {
    Rng rng(7);
    struct Case {
        int saved, count, index, after;
    };
    for (const Case& c : {Case{0, 3, 0, 1}, Case{2, 3, 2, 0}, Case{5, 3, 2, 0}, Case{-1, 3, 2, 0}}) {
        const WordPick p = PickWord(false, c.saved, c.count, rng);
        EXPECT_EQ(p.index, c.index) << c.saved;
        EXPECT_EQ(p.savedIndexAfter, c.after) << c.saved;
    }
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 400; ++i) {
        const WordPick p = PickWord(true, 1, 4, rng);
        ASSERT_GE(p.index, 0);
        ASSERT_LT(p.index, 4);
        EXPECT_EQ(p.savedIndexAfter, 1);  // random order leaves the saved index
        ++seen[p.index];
    }
    for (int n : seen) EXPECT_GT(n, 50);
    const std::string letters = RandomLetters(200, rng);
    EXPECT_EQ(letters.size(), 200u);
    EXPECT_TRUE(std::all_of(letters.begin(), letters.end(), IsWordLetter));
    EXPECT_NE(letters.find('A'), std::string::npos);
    EXPECT_NE(letters.find('Z'), std::string::npos);
}

TEST(WordHuntRules, ALevelPlacesAsManyMissingLettersAsItHasTiles) {
    Rng rng(3);
    // A four-letter word on three tiles: three letters now, the fourth on a later level.
    EXPECT_EQ(LettersToPlace("BOOM", 3, false, rng), "BOO");
    EXPECT_EQ(LettersToPlace("BOOM", 6, false, rng), "BOOM");
    EXPECT_EQ(LettersToPlace("BOOM", 0, false, rng), "");
    EXPECT_EQ(LettersToPlace("", 3, false, rng), "");
    for (int i = 0; i < 20; ++i) {
        std::string placed = LettersToPlace("BLAST", 3, true, rng);
        ASSERT_EQ(placed.size(), 3u);
        // Each placed letter is one of the missing ones, none used twice.
        std::string left = "BLAST";
        for (char c : placed) EXPECT_TRUE(RemoveFirst(left, c)) << placed;
    }
}

TEST(WordHuntRules, RewardsOfferedAndTheIndexAfterAClaim) {
    struct Case {
        bool bestOnFirst, claimedAny;
        int index, count;
        bool additional;
        RewardPick pick;
    };
    const Case cases[] = {
        {true, false, 0, 3, false, {true, -1, -1}},   // the first word pays the best reward
        {true, true, 0, 3, false, {false, 0, -1}},    // ... the second the first of the list
        {false, false, 1, 3, false, {false, 1, -1}},
        {false, false, 2, 3, true, {false, 2, 0}},    // the additional one wraps to the start
        {false, false, 7, 3, true, {false, 1, 2}},    // a saved index past the list wraps
        {true, false, 1, 3, true, {true, -1, 2}},
    };
    for (const Case& c : cases) {
        const RewardPick p = PickRewards(c.bestOnFirst, c.claimedAny, c.index, c.count, c.additional);
        EXPECT_EQ(p.best, c.pick.best) << c.index;
        EXPECT_EQ(p.reward, c.pick.reward) << c.index;
        EXPECT_EQ(p.additional, c.pick.additional) << c.index;
    }
    EXPECT_EQ(RewardIndexAfterClaim(-1, 3), 0);  // the best reward is not in the list
    EXPECT_EQ(RewardIndexAfterClaim(0, 3), 1);
    EXPECT_EQ(RewardIndexAfterClaim(2, 3), 0);
}

TEST(WordHuntRules, SavedProgressIsMendedWithoutLosingCollectedLetters) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        SavedProgress saved;
        SavedProgress want;
        size_t problems;
    };
    const Case cases[] = {
        {{"BOOM", "OM", 2, 1, 12.5f}, {"BOOM", "OM", 2, 1, 12.5f}, 0},
        {{"", "", 0, 0, 0}, {"", "", 0, 0, 0}, 0},
        // Letters the word does not have (or has fewer of) are dropped; the rest stay missing.
        {{"BOOM", "OOOXM", 0, 0, 0}, {"BOOM", "OOM", 0, 0, 0}, 1},
        // Not a word of ours: a new word starts.
        {{"BO0M!", "M", 0, 0, 0}, {"", "", 0, 0, 0}, 1},
        {{"boom", "m", 0, 0, 0}, {"", "", 0, 0, 0}, 1},
        {{"ABCDEFGHIJKLMN", "A", 0, 0, 0}, {"", "", 0, 0, 0}, 1},
        // Missing letters without a word.
        {{"", "AB", 0, 0, 0}, {"", "", 0, 0, 0}, 1},
        // Indexes outside their lists wrap; a bad time starts at 0.
        {{"JET", "T", 9, -1, -4}, {"JET", "T", 1, 2, 0}, 3},
        {{"JET", "T", 0, 0, nan}, {"JET", "T", 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        const ProgressCheck check = CheckProgress(c.saved, 4, 3);
        const SavedProgress& p = check.progress;
        EXPECT_EQ(p.word, c.want.word) << c.saved.word;
        EXPECT_EQ(p.missing, c.want.missing) << c.saved.word;
        EXPECT_EQ(p.wordIndex, c.want.wordIndex) << c.saved.word;
        EXPECT_EQ(p.rewardIndex, c.want.rewardIndex) << c.saved.word;
        EXPECT_EQ(p.timeSpent, c.want.timeSpent) << c.saved.word;
        EXPECT_EQ(check.problems.size(), c.problems) << c.saved.word;
    }
}

TEST(WordHuntRules, ButtonsRevealInTurnTheLastAfterTwoSeconds) {
    struct Case {
        std::vector<bool> active;
        std::vector<float> at;
    };
    const Case cases[] = {
        {{true, true, true}, {0.2f, 0.4f, 2.4f}},
        {{false, true, true, true}, {-1, 0.2f, 0.4f, 2.4f}},  // the free claim hidden for the video
        {{true, false, false, true}, {0.2f, -1, -1, 2.2f}},
        {{true, true, false}, {0.2f, 0.4f, -1}},
    };
    for (const Case& c : cases) {
        const std::vector<float> at = RevealTimes(c.active);
        ASSERT_EQ(at.size(), c.at.size());
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.at[i], 1e-5f) << i;
    }
}

TEST(WordHuntRules, EventNames) {
    EXPECT_EQ(WordStartedEvent("BOOM"), "WordHunt:WordStarted:BOOM");
    EXPECT_EQ(LetterCollectedEvent('O'), "WordHunt:LettersCollected:O");
    EXPECT_EQ(TimeSpentEvent(61.9f), "WordHunt:TimeSpent:61");
    EXPECT_EQ(WordCollectedEvent("JET"), "WordHunt:WordCollected:JET");
    EXPECT_EQ(LettersMissedEvent("OM"), "WordHunt:LettersMissed:OM");
    EXPECT_EQ(RewardClaimedEvent("GoldsReward_300"), "WordHunt:RewardClaimed:GoldsReward_300");
    EXPECT_EQ(RewardsClaimedEvent("GoldsReward_300", "DiamondsReward_5"),
              "WordHunt:RewardsClaimed:GoldsReward_300 and DiamondsReward_5");
}

}  // namespace
}  // namespace sh::game::wordhunt
