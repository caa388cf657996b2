#pragma once
// The word hunt's data: the words (or the lengths of random-letter words), the order flags and
// the rewards, read from "wordhunt/wordhunt" (written by tools/wordhunt/make_wordhunt.py).
// A file that is missing or malformed is reported and the built-in set below is used; a bad
// entry is reported and skipped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sh::game {

class CurrencyManager;

// A reward a completed word pays: coins (golds) or gems (diamonds). Its name is used in
// analytics.
struct BaseWordHuntRewardData {
    enum class Kind { Golds, Diamonds };
    std::string name;
    Kind kind = Kind::Golds;
    int rewardAmount = 0;

    // The interface icon it shows ("coin" or "gem").
    const char* RewardIcon() const { return kind == Kind::Golds ? "coin" : "gem"; }
    // Pays it as a flight of icons from the screen's centre to its counter.
    void Claim(CurrencyManager* coins, CurrencyManager* gems) const;
    bool operator==(const BaseWordHuntRewardData&) const = default;
};

struct WordHuntContent {
    std::vector<std::string> words;
    std::vector<int> letterGroupsSize;
    bool wordsAreLettersGroup = false;
    bool pickWordsInRandomOrder = false;
    bool spawnLettersInRandomOrder = false;
    BaseWordHuntRewardData bestReward;
    std::vector<BaseWordHuntRewardData> rewards;
};

// What the game ships when its file cannot be read: a few words and a coin and gem reward.
WordHuntContent BuiltInWordHuntContent();

// Parses the file's text; `what` names it in log lines. Bad entries are skipped with a
// warning; a text that is not an object of that shape gives the built-in set.
WordHuntContent ParseWordHuntContent(std::string_view text, std::string_view what);
WordHuntContent LoadWordHuntContent(std::string_view resourcePath = "wordhunt/wordhunt");

}  // namespace sh::game
