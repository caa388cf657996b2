#include <algorithm>
#include <map>

#include "MetaTestSupport.h"
#include "game/ui/Utils.h"

namespace sh::game {
namespace {

TEST(UtilsTest, ClampAngleReadsAnglesNearZeroAsSigned) {
    struct Case {
        float v, min, max, expected;
    };
    for (const Case& c :
         {Case{350, -30, 30, 350}, Case{40, -30, 30, 30}, Case{300, -30, 30, 330}, Case{10, -30, 30, 10},
          Case{180, 90, 200, 180}, Case{250, 90, 200, 200}, Case{0, 10, 20, 10}})
        EXPECT_FLOAT_EQ(Utils::ClampAngle(c.v, c.min, c.max), c.expected)
            << c.v << " in " << c.min << ".." << c.max;
}

TEST(UtilsTest, RemapAndRanges) {
    EXPECT_FLOAT_EQ(Utils::ReMap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(Utils::ReMap(20, 0, 10, 0, 1), 2) << "unclamped";
    EXPECT_FLOAT_EQ(Utils::ReMap(3, 4, 4, 7, 9), 7) << "an empty range gives the start, not NaN";
    EXPECT_TRUE(Utils::IsInRange(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(Utils::IsInRange(1.0f, 1.6f, 0.5f));
    EXPECT_TRUE(LayerMaskExtensions::Includes(1u << 5, 5));
    EXPECT_TRUE(LayerMaskExtensions::Includes(1u << 5, 37)) << "layer mod 32";
    EXPECT_FALSE(LayerMaskExtensions::Includes(1u << 5, 6));
    EXPECT_TRUE(LayerMaskExtensions::Includes(1u << 31, -1))
        << "a negative layer wraps, never shifts by a negative";
}

TEST(UtilsTest, ReplaceOnlyTheFirstOccurrence) {
    EXPECT_EQ(Utils::ReplaceFirstOccurance("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(Utils::ReplaceFirstOccurance("abc", "x", "+"), "abc");
    EXPECT_EQ(Utils::ReplaceFirstOccurance("abc", "", "+"), "abc");
    EXPECT_EQ(Utils::ReplaceFirstOccurance("{0} of {0}", "{0}", "12"), "12 of {0}");
}

TEST(UtilsTest, PercentChanceAtTheEnds) {
    Rng rng(7);
    int zero = 0, hundred = 0, half = 0;
    for (int i = 0; i < 4000; ++i) {
        zero += Utils::HasPercentChance(0, rng);
        hundred += Utils::HasPercentChance(100, rng);
        half += Utils::HasPercentChance(50, rng);
        EXPECT_TRUE(Utils::HasPercentChance(101, rng));
    }
    EXPECT_EQ(zero, 0);
    EXPECT_GT(hundred, 3900);
    EXPECT_NEAR(half, 4000 * 0.495, 150);
}

TEST(UtilsTest, ShufflesReachEveryOrder) {
    Rng rng(3);
    std::vector<int> two = {1, 2};
    int swapped = 0;
    for (int i = 0; i < 1000; ++i) {
        std::vector<int> v = two;
        CollectionsExtensions::Shuffle(v, rng);
        swapped += v[0] == 2;
    }
    EXPECT_NEAR(swapped, 500, 80) << "a pair is shuffled too";

    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v = {1, 2, 3};
        CollectionsExtensions::Shuffle(v, rng);
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);

    std::vector<int> many = {1, 2, 3, 4, 5, 6, 7};
    Utils::ShuffleArray(many, rng);
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    EXPECT_EQ(CollectionsExtensions::GetRandomIndex(std::vector<int>{}, rng), -1);
    EXPECT_EQ(CollectionsExtensions::GetRandomItem(std::vector<int>{}, rng), 0);
    int a = 1, b = 2;
    EXPECT_EQ(CollectionsExtensions::RemoveNullElements(std::vector<int*>{&a, nullptr, &b}).size(), 2u);
}

class TimeScaleTest : public testing::MetaTest {};

TEST_F(TimeScaleTest, RampRunsOnRealTimeAndMovesThePhysicsStep) {
    Utils::ChangeTimeScale(world, 0.0f, 0.5f, 0.2f);
    Seconds(0.1);
    EXPECT_DOUBLE_EQ(world.clock().TimeScale(), 1.0) << "still in its delay";
    Seconds(0.4);
    EXPECT_GT(world.clock().TimeScale(), 0.0);
    EXPECT_LT(world.clock().TimeScale(), 1.0);
    Seconds(0.5);
    EXPECT_DOUBLE_EQ(world.clock().TimeScale(), 0.0) << "reaches 0 although game time stops";
    Utils::ChangeTimeScale(world, 1.0f, 0.3f, 0);
    Seconds(0.5);
    EXPECT_DOUBLE_EQ(world.clock().TimeScale(), 1.0);
    EXPECT_NEAR(world.clock().FixedStep(), 0.02, 1e-6);
}

}  // namespace
}  // namespace sh::game
