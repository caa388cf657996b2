// The word hunt's content file: the shipped one reads whole, bad entries are skipped with a
// log line, and a file that is no use gives the built-in words and rewards.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/wordhunt/WordHuntContent.h"

namespace sh::game {
namespace {

using Kind = BaseWordHuntRewardData::Kind;

TEST(WordHuntContent, TheShippedFileReadsWithoutComplaint) {
    // The root must be set before the load, and the capture must exist before it too, or a warning
    // from the load would go uncounted.
    Resources::SetRoot(SINKHOLE_SOURCE_DIR "/content");
    LogCapture log;
    const WordHuntContent c = LoadWordHuntContent();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    EXPECT_GE(c.words.size(), 8u);
    EXPECT_FALSE(c.letterGroupsSize.empty());
    EXPECT_GE(c.rewards.size(), 3u);
    EXPECT_GT(c.bestReward.rewardAmount, 0);
}

TEST(WordHuntContent, BadEntriesAreSkippedAndUselessFilesFallBack) {
    const WordHuntContent builtIn = BuiltInWordHuntContent();
    struct Case {
        const char* text;
        std::vector<std::string> words;
        size_t rewards;
        bool builtInRewards;
        const char* logged;
    };
    // In the first case "b0mb", 7 and the empty string are dropped, and the message counts from 0,
    // so "word 1" is "b0mb". In the second the unknown kind and the negative amount go, leaving
    // one reward of three. In the last a bad flag is reported but costs neither the word nor the
    // reward.
    const Case cases[] = {
        {R"({"words": ["JET", "b0mb", 7, "", "TANK"], "rewards": [{"name": "G", "kind": "golds", "amount": 10}]})",
         {"JET", "TANK"}, 1, false, "word 1 is not"},
        {R"({"words": ["JET"], "rewards": [{"name": "X", "kind": "stars", "amount": 10},
             {"name": "Y", "kind": "golds", "amount": -5}, {"name": "Z", "kind": "diamonds", "amount": 3}]})",
         {"JET"}, 1, false, "kind \"stars\""},
        {R"({"words": [], "rewards": []})", builtIn.words, builtIn.rewards.size(), true, "no usable words"},
        {R"([1, 2])", builtIn.words, builtIn.rewards.size(), true, "not a JSON object"},
        {R"({"words": ["JET"], "rewards": [{"name": "G", "kind": "golds", "amount": 1}], "pickWordsInRandomOrder": 3})",
         {"JET"}, 1, false, "\"pickWordsInRandomOrder\" is not true or false"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps a message from an earlier one from satisfying the
        // check below.
        LogCapture log;
        const WordHuntContent got = ParseWordHuntContent(c.text, "test");
        EXPECT_EQ(got.words, c.words) << c.text;
        EXPECT_EQ(got.rewards.size(), c.rewards) << c.text;
        // Equal counts could hide a different list, so the fallback cases compare the contents as
        // well.
        if (c.builtInRewards) {
            EXPECT_EQ(got.rewards, builtIn.rewards) << c.text;
        }
        EXPECT_TRUE(log.Contains(c.logged)) << c.text << "\n" << log.Text();
    }
    // Parses the second case again to see which entry survived: Z, with its kind and amount
    // intact.
    const WordHuntContent second = ParseWordHuntContent(cases[1].text, "test");
    ASSERT_EQ(second.rewards.size(), 1u);
    EXPECT_EQ(second.rewards[0].kind, Kind::Diamonds);
    EXPECT_EQ(second.rewards[0].rewardAmount, 3);
    EXPECT_STREQ(second.rewards[0].RewardIcon(), "gem");
}

}  // namespace
}  // namespace sh::game
