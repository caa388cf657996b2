// Which bonus layout a bonus level gets, past the end of the list too.

#include <gtest/gtest.h>

#include "game/content/BonusLevelsConfiguration.h"

namespace sh::game {
namespace {

// Checks which name a bonus index resolves to, first with a three-name list under each strategy,
// then with no names at all. Indices inside the list give their own entry; the strategy matters
// only beyond it.
TEST(BonusLevelsConfiguration, NamesPastTheListFollowTheStrategy) {
    const std::vector<std::string> names{"A", "B", "C"};
    const struct {
        Strategies strategy;
        int index;
        // No value means no bonus layout, as for index -1.
        std::optional<std::string> expected;
    } cases[] = {
        {Strategies::Loop, -1, std::nullopt}, {Strategies::Loop, 0, "A"},
        {Strategies::Loop, 2, "C"},           {Strategies::Loop, 4, "B"},
        {Strategies::Loop, 7, "B"},           {Strategies::UseLast, 4, "C"},
        {Strategies::UseLast, 1, "B"},        {Strategies::UseDefault, 4, "D"},
        {Strategies::UseDefault, 0, "A"},
    };
    // Loop wraps by the list's length: 4 and 7 both leave 1, hence "B".
    for (const auto& c : cases) {
        BonusLevelsConfiguration config{names, c.strategy, "D"};
        EXPECT_EQ(config.GetBonusLevelName(c.index), c.expected)
            << "strategy " << static_cast<int>(c.strategy) << " index " << c.index;
    }
}

TEST(BonusLevelsConfiguration, AnEmptyListGivesTheDefaultUnderEveryStrategy) {
    for (Strategies s : {Strategies::Loop, Strategies::UseLast, Strategies::UseDefault}) {
        // With no names there is no length to wrap by and no last entry to repeat, so the default
        // has to answer.
        BonusLevelsConfiguration config{{}, s, "D"};
        EXPECT_EQ(config.GetBonusLevelName(5), "D");
    }
}

}  // namespace
}  // namespace sh::game
