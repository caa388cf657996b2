/*
 * Exercises the transform tree, object lookup, seeded random numbers and content loading of the
 * engine core. The hierarchy tests each build their own World, so their objects cannot meet.
 * Layers, Random and Resources are reached through static calls and keep their state between
 * tests. The resource test therefore points the root back at the shipped content before it ends.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

using namespace sh;

namespace {
// Compares with a tolerance because positions that pass through rotations and divisions by scale
// pick up rounding errors.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Hierarchy, WorldAndLocalValuesUnderRotatedScaledParent) {
    World world;
    GameObject* p = world.Create("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Quat::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = world.Create("C", p->transform());
    c->transform()->SetLocalPosition({0, 0, 1});
    // +Z rotated 90 degrees about Y points along +X, scaled by 2.
    ExpectNear(c->transform()->position(), {12, 0, 0});
    // Setting a world position has to undo the parent's transform. The offset is (0, 4, 0), which
    // a turn about Y leaves alone and the scale of 2 halves, giving local (0, 2, 0).
    c->transform()->SetPosition({10, 4, 0});
    ExpectNear(c->transform()->localPosition(), {0, 2, 0});
    ExpectNear(c->transform()->lossyScale(), {2, 2, 2});
}

TEST(Hierarchy, SetParentKeepsWorldOrLocalValues) {
    World world;
    GameObject* p = world.Create("P");
    p->transform()->SetPosition({5, 0, 0});
    GameObject* a = world.Create("A");
    a->transform()->SetPosition({1, 2, 3});
    // With true the object stays where it is in the world and its local position is recomputed: 1
    // - 5 = -4 in x.
    a->transform()->SetParent(p->transform(), true);
    ExpectNear(a->transform()->position(), {1, 2, 3});
    ExpectNear(a->transform()->localPosition(), {-4, 2, 3});
    GameObject* b = world.Create("B");
    b->transform()->SetPosition({1, 2, 3});
    // With false the local numbers are kept and the object moves: 1 + 5 = 6 in x.
    b->transform()->SetParent(p->transform(), false);
    ExpectNear(b->transform()->localPosition(), {1, 2, 3});
    ExpectNear(b->transform()->position(), {6, 2, 3});
    // A parent cannot become its own descendant's child.
    p->transform()->SetParent(a->transform());
    // The call is refused and p stays a root. Accepting it would close a loop, and walks up the
    // parents would not end.
    EXPECT_EQ(p->transform()->parent(), nullptr);
}

TEST(Hierarchy, SiblingOrderAndPathLookup) {
    World world;
    GameObject* canvas = world.Create("Canvas");
    GameObject* a = world.Create("A", canvas->transform());
    GameObject* b = world.Create("B", canvas->transform());
    GameObject* c = world.Create("C", canvas->transform());
    // The order goes from A, B, C to B, C, A. Moving C to index 0 afterwards gives C, B, A.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(canvas->transform()->GetChild(0)->gameObject(), c);
    GameObject* btn = world.Create("Button", b->transform());
    EXPECT_EQ(btn->Path(), "Canvas/B/Button");
    EXPECT_EQ(world.Find("Canvas/B/Button"), btn);
    b->SetActive(false);
    EXPECT_EQ(world.Find("Canvas/B/Button"), nullptr) << "find sees active objects only";
    EXPECT_EQ(canvas->transform()->Find("B/Button"), btn->transform()) << "transform lookup sees inactive ones";
}

TEST(Hierarchy, TagsLayersAndComponentSearch) {
    struct Marker : Behaviour {};
    World world;
    // Has to come before SetLayer and GetMask below, which look the layer up by this name.
    Layers::Define(8, "Falling");
    GameObject* root = world.Create("Root");
    GameObject* mid = world.Create("Mid", root->transform());
    GameObject* leaf = world.Create("Leaf", mid->transform());
    auto* m = mid->AddComponent<Marker>();
    leaf->SetTag("Player");
    leaf->SetLayer("Falling");
    EXPECT_EQ(leaf->layer(), 8);
    // Each layer is one bit of the mask: Falling is bit 8 and Default is bit 0, so the result is
    // 256 + 1 = 257.
    EXPECT_EQ(Layers::GetMask({"Falling", "Default"}), (1u << 8) | 1u);
    EXPECT_EQ(world.FindWithTag("Player"), leaf);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
    // Switching off mid also hides leaf, although leaf's own flag is untouched. The tag search
    // below therefore misses leaf unless inactive objects are asked for.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
    EXPECT_TRUE(world.FindGameObjectsWithTag("Player").empty());
    EXPECT_EQ(world.FindGameObjectsWithTag("Player", true).size(), 1u);
}

TEST(RandomTest, SeedStateSaveAndRestoreReproduceSequences) {
    Random::InitState(42);
    Rng::State saved = Random::state();
    int a = Random::Range(0, 1000);
    float b = Random::Range(0.0f, 1.0f);
    // Both draws advance the same state, so the replay must make the same calls in the same order.
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
    Rng one(7), two(7);
    for (int i = 0; i < 100; ++i) {
        int v = one.Range(-3, 3);
        EXPECT_EQ(v, two.Range(-3, 3));
        EXPECT_GE(v, -3);
        // The upper bound is exclusive for integers: Range(-3, 3) yields -3 to 2.
        EXPECT_LT(v, 3);
    }
    EXPECT_EQ(one.Range(5, 5), 5) << "an empty range gives its minimum";
}

TEST(ResourcesTest, MissingAbsentAndTraversalRefused) {
    // One folder per test process: other checkouts' runs share the temporary directory.
    const std::string root = ::testing::TempDir() + "/res_root_" + std::to_string(::getpid());
    // Must come first, because the folder and files below are created under Resources::Root().
    Resources::SetRoot(root);
    std::filesystem::create_directories(Resources::Root() + "/Levels");
    {
        // Each stream is a temporary that closes at the end of its statement, so the text is on
        // disk before Load reads it.
        std::ofstream(Resources::Root() + "/Levels/Level_10.json") << "{\"a\":10}";
        std::ofstream(Resources::Root() + "/Levels/Level_2.json") << "{\"a\":2}";
    }
    auto asset = Resources::Load("Levels/Level_2");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->text, "{\"a\":2}");
    EXPECT_EQ(Resources::Load("Levels/Nope"), nullptr);
    // Names are relative to the root. One that climbs out with ".." or starts at "/" is refused
    // like a missing asset.
    EXPECT_EQ(Resources::Load("../etc/passwd"), nullptr);
    EXPECT_EQ(Resources::Load("/etc/passwd"), nullptr);
    // Numbers in names sort by value. Plain text order would put Level_10 before Level_2.
    EXPECT_EQ(Resources::List("Levels"), (std::vector<std::string>{"Levels/Level_2", "Levels/Level_10"}));
    // The cache may drop an asset only when nobody else holds it. While asset points to it the
    // count is 0, and after the reset it is 1.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0) << "still held";
    asset.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
    // The root is shared by the whole process, so tests that run later would otherwise look in the
    // folder removed below.
    Resources::SetRoot(std::string(SINKHOLE_SOURCE_DIR) + "/content");
    std::filesystem::remove_all(root);
}
