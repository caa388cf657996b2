/*
 * Checks the small shared helpers for angles, ranges, text, chance, shuffling, logging, animation
 * and particles. Pure functions are called directly, and those that need a world, a clock or
 * tweens run on a fixture and are sampled as time passes. Random helpers take their generator as
 * an argument, so fixed seeds make each run repeat the same draws and the tolerances cannot fail
 * by chance from one run to the next.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "MetaTestSupport.h"
#include "engine/core/Log.h"
#include "engine/motion/AnimatorExtensions.h"
#include "engine/visual/Animator.h"
#include "engine/visual/AnimatorController.h"
#include "engine/visual/ParticleSystem.h"
#include "game/hole/ChangeRenderQueue.h"
#include "game/ui/Utils.h"

namespace sh::game {
namespace {

// With a range that reaches below 0, a large angle is read as negative: 300 becomes -60, is held
// at -30 and comes back as 330. A range that stays positive must not do that: read as -110, the
// 250 would end at 90 instead of 200.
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
    // The distance equals the tolerance, so the limit itself counts as inside. 1.0, 1.5 and 0.5
    // are exact in binary, which keeps rounding out of this edge.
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
    // The search text occurs twice, and the second one must survive for whoever fills it in next.
    EXPECT_EQ(Utils::ReplaceFirstOccurance("{0} of {0}", "{0}", "12"), "12 of {0}");
}

// The expected numbers fit a roll with 101 equal outcomes. 50 of 101 is about 0.495, or 1980 hits
// in 4000, and 100 of 101 gives about 3960. So 100 percent can still miss now and then, and just
// 101 is required to hit on each roll.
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

// The tolerances are about five standard deviations wide: roughly 16 for 1000 coin-like swaps and
// 29 for each of the six orders in 6000 shuffles. A biased shuffle lands outside them, an even one
// does not.
TEST(UtilsTest, ShufflesReachEveryOrder) {
    Rng rng(3);
    std::vector<int> two = {1, 2};
    int swapped = 0;
    for (int i = 0; i < 1000; ++i) {
        // Starts from the same order each round. Shuffling one vector again and again would hide a
        // shuffle that always swaps, since half the rounds would still end up reversed.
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
    // Sorting removes the order, so this proves that no element was lost or doubled, not that the
    // order changed.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    // An empty list has nothing to pick: the index is -1 and the item is a default-made value, 0
    // for int, so a caller cannot tell that item from a real 0.
    EXPECT_EQ(CollectionsExtensions::GetRandomIndex(std::vector<int>{}, rng), -1);
    EXPECT_EQ(CollectionsExtensions::GetRandomItem(std::vector<int>{}, rng), 0);
    int a = 1, b = 2;
    EXPECT_EQ(CollectionsExtensions::RemoveNullElements(std::vector<int*>{&a, nullptr, &b}).size(), 2u);
}

class TimeScaleTest : public testing::MetaTest {};

// The arguments are target, duration and delay. The slow-down waits 0.2 s and ends at 0.7 s, so
// the samples at 0.1, 0.5 and 1.0 s fall before, inside and after it. The way back starts at scale
// 0, where a tween on game time would never move at all.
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

TEST(UtilsTest, DebugHelpersLogHeaderAndEntries) {
    const std::vector<int> v{3, 1, 4};
    const std::array<std::string, 2> names{"key", "gem"};
    struct Case {
        std::function<void()> log;
        const char* expected;
    };
    // The lambdas hold the lists by reference, so the cases must run while both are in scope, as
    // they do in the loop below.
    const Case cases[] = {
        {[&] { Utils::PrintArray(v); }, "-- Debugging Array --\n3, 1, 4"},
        {[&] { Utils::PrintArray(v, false); }, "-- Debugging Array --\n3\n1\n4"},
        {[&] { CollectionsExtensions::DebugArray(names, "pickups"); }, "-- Debugging array pickups (Length = 2) --\nkey, gem"},
        {[&] { CollectionsExtensions::DebugList(v, "weights", false); }, "-- Debugging list weights (Count = 3) --\n3\n1\n4"},
        {[&] { CollectionsExtensions::DebugList(std::vector<int>{}, "none"); }, "-- Debugging list none (Count = 0) --"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.log();
        EXPECT_TRUE(log.Contains(c.expected)) << log.Text();
        EXPECT_EQ(log.Count(LogLevel::Info), 1) << "one entry per call: " << c.expected;
    }
}

class EffectsTest : public testing::MetaTest {};

// On switches a hidden system's object on and emits; off stops new particles but lets the
// ones in the air finish.
TEST_F(EffectsTest, ToggleParticleSystemSwitchesEmission) {
    GameObject* go = world.Create("Sparks");
    go->SetActive(false);
    ParticleSettings settings;
    settings.rateOverTime = 60;
    settings.startLifetime = FloatRange{0.5f};
    auto* ps = go->AddComponent<ParticleSystem>(settings);
    Utils::ToggleParticleSystem({ps, nullptr}, true);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.3);
    const int alive = ps->particleCount();
    EXPECT_GT(alive, 5);
    Utils::ToggleParticleSystem({ps}, false);
    Frames(1);
    EXPECT_GT(ps->particleCount(), 0) << "what is in the air stays";
    Seconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0) << "and nothing new comes";
    EXPECT_TRUE(go->activeSelf());
    Utils::ToggleParticleSystem({ps}, true);
    Seconds(0.2);
    EXPECT_GT(ps->particleCount(), 0) << "on again";
}

// A clip that moves the arm from x 0 to 10 over its one-second loop: the pose shows where
// the random start fell.
TEST_F(EffectsTest, RandomFrameStartIsSeededAndSpeedEases) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", ClipBuilder("Idle", 1)
                                     .Loop()
                                     .Position("Arm", 0, {0, 0, 0})
                                     .Position("Arm", 1, {10, 0, 0})
                                     .Build());
    auto make = [&](const char* name) {
        GameObject* root = world.Create(name);
        world.Create("Arm", root->transform());
        return root->AddComponent<Animator>(controller);
    };
    std::vector<float> starts;
    for (uint32_t seed : {7u, 7u, 8u}) {
        Animator* a = make("Enemy");
        // Two generators with the same seed: the helper draws from one and the test repeats the
        // draw on the other. This ties the helper to one Range(0, 1) as its first draw; another
        // draw before it would break the match.
        Rng rng(seed), copy(seed);
        AnimatorExtensions::StartAnimationFromRandomFrame(a, "Idle", rng);
        const float expected = copy.Range(0.0f, 1.0f);
        EXPECT_NEAR(a->GetCurrentNormalizedTime(), expected, 1e-6f) << seed;
        EXPECT_EQ(a->GetCurrentStateName(), "Idle");
        starts.push_back(a->GetCurrentNormalizedTime());
    }
    EXPECT_EQ(starts[0], starts[1]) << "the same seed, the same frame";
    EXPECT_NE(starts[0], starts[2]);

    Animator* a = make("Boss");
    a->speed = 1;
    // From 1 to 3 over one second, so halfway the speed is 1 + 2 * 0.5 = 2. The wide tolerance
    // there allows for frame steps, while the end value must be met exactly.
    AnimatorExtensions::ChangeSpeed(a, 3, 1.0f);
    Seconds(0.5);
    EXPECT_NEAR(a->speed, 2.0f, 0.1f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(a->speed, 3.0f);
    // The tween is still running when its animator is destroyed, so it has to notice that its
    // target is gone rather than write to it. A null animator gives back an inactive tween.
    AnimatorExtensions::ChangeSpeed(a, 0, 1.0f);
    world.Destroy(a->gameObject());
    Seconds(1.0);  // the tween outlives its animator harmlessly
    EXPECT_EQ(AnimatorExtensions::ChangeSpeed(nullptr, 1, 1).IsActive(), false);
}

TEST_F(EffectsTest, ChangeRenderQueueMovesOnlyThePlayer) {
    GameObject* zone = world.Create("Tunnel");
    auto* change = zone->AddComponent<ChangeRenderQueue>();
    change->LayerOnEnter = 9;
    change->LayerOnExit = 3;
    GameObject* player = world.Create("Hole");
    player->SetTag("Player");
    GameObject* rim = world.Create("Rim", player->transform());
    GameObject* collider = world.Create("Collider", rim->transform());
    GameObject* other = world.Create("Crate");
    // The collider has no tag itself; the tagged player is two parents up. The search goes up to
    // that object and the layer is then set on its whole tree, which is why the rim changes as
    // well.
    change->OnTriggerEnter(collider);  // the touching collider sits under the player
    change->OnTriggerEnter(other);
    EXPECT_EQ(player->layer(), 9);
    EXPECT_EQ(rim->layer(), 9);
    EXPECT_EQ(other->layer(), 0) << "untagged objects keep their layer";
    change->OnTriggerExit(player);
    EXPECT_EQ(player->layer(), 3);
    EXPECT_EQ(collider->layer(), 3);
}

}  // namespace
}  // namespace sh::game
