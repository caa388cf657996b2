/*
 * Walks one pool through its whole cycle: two copies made on registering, a third made on demand,
 * two returned, one of them handed out again. Each count depends on the calls before it, so the
 * order of the steps matters.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

using namespace sh;

namespace {
struct EnableCounter : Behaviour {
    int enables = 0;
    void OnEnable() override { ++enables; }
};
}  // namespace

TEST(ObjectPoolTest, ReusesDespawnedCopiesAndHonoursDelays) {
    World world;
    WorldScope scope(world);
    GameObject* holder = world.Create("Templates");
    // The template sits under an inactive parent, so it is not active in the scene itself.
    holder->SetActive(false);
    GameObject* tmpl = world.Create("Splash", holder->transform());
    tmpl->AddComponent<EnableCounter>();
    auto* pool = world.Create("Pool")->AddComponent<ObjectPool>();
    pool->Register("Splash", tmpl, 2);
    EXPECT_EQ(pool->CountCreated("Splash"), 2);
    EXPECT_EQ(pool->CountPooled("Splash"), 2);

    GameObject* a = pool->Spawn("Splash", {1, 0, 0});
    GameObject* b = pool->Spawn("Splash", {2, 0, 0});
    GameObject* c = pool->Spawn("Splash", {3, 0, 0});
    EXPECT_EQ(pool->CountCreated("Splash"), 3) << "a third copy is made when the pool runs dry";
    EXPECT_EQ(pool->CountActive("Splash"), 3);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(b->transform()->position(), (Vec3{2, 0, 0}));

    pool->Despawn(a);
    // The copy stays out until its delay has passed. Time is set by hand: the first update comes
    // too early, the one at 0.6 is past the 0.5.
    pool->Despawn(b, 0.5f);
    world.RunUpdate();
    EXPECT_TRUE(b->activeSelf());
    world.frameTime().time = 0.6f;
    world.RunUpdate();
    EXPECT_FALSE(b->activeSelf());
    // Both a and b are back while c is still out, so two of the three copies are free.
    EXPECT_EQ(pool->CountPooled("Splash"), 2);

    GameObject* again = pool->Spawn("Splash", {0, 0, 0});
    EXPECT_TRUE(again == a || again == b) << "reused, not newly made";
    EXPECT_EQ(pool->CountCreated("Splash"), 3);
    EXPECT_EQ(again->GetComponent<EnableCounter>()->enables, 3) << "made, spawned, spawned again";
    EXPECT_EQ(pool->Spawn("Nope", {}), nullptr);
}
