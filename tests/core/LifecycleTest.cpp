/*
 * Drives a World by hand and checks when behaviour callbacks run, when objects really go away and
 * what ends with them. Recording behaviours append "label.Callback" strings to one shared list,
 * and tests compare that list with the exact sequence they expect. The fixture empties the list
 * and builds a new World for each test. Frames pass only when a test calls RunUpdate and
 * FlushDestroyed, or Step, which also moves the clock, the scheduler and the routines. Tests often
 * clear the list midway, so that a comparison covers one stage alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

using namespace sh;

namespace {
// Global, so it outlives each test's World and must be emptied between tests.
std::vector<std::string> g_calls;

// The label is read at each call. On an active object AddComponent already logs Awake and OnEnable
// under the default "r"; a label set afterwards shows only in later entries.
class Recorder : public Behaviour {
public:
    std::string label = "r";
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// Holds a pointer to a child so the clone must remap it.
class Linker : public Behaviour {
public:
    GameObject* child = nullptr;
    void OnCloned(const CloneMap& map) override { child = map.Remap(child); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    World world;
    // Must stay below world: members are built in this order and destroyed in reverse, so the
    // scope ends while the world it refers to still exists.
    WorldScope scope{world};
};
}  // namespace

TEST_F(LifecycleTest, CallbacksRunInOrderAcrossActivation) {
    GameObject* go = world.Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // The first pass runs Start and then Update; the second runs Update alone.
    world.RunUpdate();
    world.RunUpdate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
    g_calls.clear();
    go->SetActive(false);
    // The object is inactive during this pass, so no Update is logged. Switching it on again gives
    // OnEnable without a second Awake.
    world.RunUpdate();
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    g_calls.clear();
    world.Destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    // The object is still active when it is flushed, so OnDisable comes before OnDestroy.
    world.FlushDestroyed();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeUntilActivated) {
    GameObject* parent = world.Create("P");
    parent->SetActive(false);
    GameObject* child = world.Create("C", parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    // activeSelf is the child's own switch, which is still on; activeInHierarchy also needs its
    // ancestors to be on.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdateAndFindRespectsInactive) {
    GameObject* go = world.Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Disabled before the first pass, so neither Start nor Update is ever logged.
    r->SetEnabled(false);
    world.RunUpdate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    // The plain search passes over a disabled behaviour even though its object is active; passing
    // true includes it.
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), r);
}

TEST_F(LifecycleTest, InstantiateDeepCopiesNamesCloneAndRemapsReferences) {
    GameObject* holder = world.Create("Templates");
    holder->SetActive(false);
    GameObject* tmpl = world.Create("Tank", holder->transform());
    GameObject* barrel = world.Create("Barrel", tmpl->transform());
    barrel->transform()->SetLocalPosition({0, 1, 2});
    auto* link = tmpl->AddComponent<Linker>();
    link->child = barrel;
    // Awake has not run under the inactive holder, so this label is in place before any callback
    // and the copy logs as "t".
    tmpl->AddComponent<Recorder>()->label = "t";
    EXPECT_TRUE(g_calls.empty()) << "templates under an inactive holder never wake";

    // Without a parent argument the copy is not under the inactive holder, so it wakes at once.
    GameObject* copy = world.Instantiate(*tmpl);
    EXPECT_EQ(copy->name(), "Tank(Clone)");
    // "Tank(Clone)" has 11 characters and "Tank" has 4, so the suffix adds 7.
    EXPECT_EQ(copy->name().size() - tmpl->name().size(), 7u);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copiedBarrel = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copiedBarrel->name(), "Barrel");
    EXPECT_EQ(copiedBarrel->transform()->localPosition(), (Vec3{0, 1, 2}));
    EXPECT_EQ(copy->GetComponent<Linker>()->child, copiedBarrel);
    EXPECT_EQ(link->child, barrel);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

TEST_F(LifecycleTest, HandlesGoNullAfterDestroy) {
    GameObject* go = world.Create("A");
    auto* r = go->AddComponent<Recorder>();
    Handle<GameObject> h = go->handle();
    Handle<Recorder> hr = r->handle<Recorder>();
    EXPECT_TRUE(h);
    world.DestroyImmediate(go);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hr);
}

TEST_F(LifecycleTest, DestroyFromCallbackIsDeferredSafely) {
    struct SelfDestroyer : Behaviour {
        // Called while the world is going through its behaviours, so the removal has to wait: all
        // five objects still count after the pass and go at the flush.
        void Update() override { world().Destroy(gameObject()); }
    };
    for (int i = 0; i < 5; ++i) world.Create("Self")->AddComponent<SelfDestroyer>();
    world.RunUpdate();
    EXPECT_EQ(world.ObjectCount(), 5u);
    world.FlushDestroyed();
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* go = world.Create("A");
    world.Destroy(go, 1.0f);
    // Time is set by hand here: at 0.5 the delay has not run out, and at exactly 1.0 it has, so
    // the limit itself counts as due.
    world.frameTime().time = 0.5f;
    world.FlushDestroyed();
    EXPECT_EQ(world.ObjectCount(), 1u);
    world.frameTime().time = 1.0f;
    world.FlushDestroyed();
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, OwnerHooksFireOnDeactivateAndDestroy) {
    std::vector<OwnerId> deactivated, destroyed;
    world.SetOwnerDeactivatedHook([&](OwnerId id) { deactivated.push_back(id); });
    world.SetOwnerDestroyedHook([&](OwnerId id) { destroyed.push_back(id); });
    GameObject* go = world.Create("A");
    // Read while the behaviour exists, to compare with what the hooks report after it is gone.
    const OwnerId id = go->AddComponent<Recorder>()->ownerId();
    go->SetActive(false);
    EXPECT_EQ(deactivated, std::vector<OwnerId>{id});
    world.DestroyImmediate(go);
    EXPECT_EQ(destroyed, std::vector<OwnerId>{id});
}

namespace {
// Starts two kinds of repeated work with different lifetimes: the named call goes on while the
// object is inactive, the coroutine does not.
class Ticker : public Behaviour {
public:
    int ticks = 0, routineSteps = 0;
    void Start() override {
        // The first call comes 1 s after Start and the next ones 1 s apart, so 2.5 s of frames
        // give two ticks and 3.5 s give three.
        InvokeRepeating("Tick", 1, 1, [this] { ++ticks; });
        StartCoroutine(Loop());
    }
    // Has no exit of its own. It suspends once per round until the next frame, and ends when its
    // object is deactivated.
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            ++routineSteps;
        }
    }
};

// One frame. Time moves first so that callbacks see the new value; RunUpdate comes before the
// scheduler and the routines, so work registered in Start is known to them in the same frame;
// destroyed objects go last.
void Step(World& w) {
    w.clock().Advance(1.0 / 60.0);
    w.SyncFrameTime();
    w.RunUpdate();
    w.scheduler().Update();
    w.routines().Tick();
    w.FlushDestroyed();
}
}  // namespace

TEST_F(LifecycleTest, NamedCallsAndRoutinesEndWithTheirBehaviour) {
    GameObject* go = world.Create("T");
    auto* t = go->AddComponent<Ticker>();
    for (int i = 0; i < 150; ++i) Step(world);  // 2.5 s
    EXPECT_EQ(t->ticks, 2);
    // 150 frames give roughly one step each, and the loose bound avoids depending on the exact
    // first frame.
    EXPECT_GT(t->routineSteps, 100);
    go->SetActive(false);
    int steps = t->routineSteps;
    for (int i = 0; i < 60; ++i) Step(world);
    EXPECT_EQ(t->routineSteps, steps) << "routines stop with the object";
    EXPECT_EQ(t->ticks, 3) << "named calls go on while inactive";
    EXPECT_TRUE(t->IsInvoking("Tick"));
    // The flush at the end of the next Step removes the object and its named call with it, which
    // leaves the scheduler empty.
    world.Destroy(go);
    Step(world);
    EXPECT_EQ(world.scheduler().Count(), 0u);
    EXPECT_EQ(world.routines().Count(), 0u);
}

namespace {
// Switches other behaviours during its Update, to show what the same pass still reaches.
class Switcher : public Behaviour {
public:
    std::string label;
    std::vector<Behaviour*> enable, disable;
    std::function<void()> then;
    void Update() override {
        g_calls.push_back(label + ".Update");
        for (Behaviour* b : enable) b->SetEnabled(true);
        for (Behaviour* b : disable) b->SetEnabled(false);
        // Emptied so that a switch acts in one pass only; otherwise c would disable b again in
        // each later pass.
        enable.clear();
        disable.clear();
        // The exchange empties the member before the function runs, so it runs once.
        if (then) std::exchange(then, nullptr)();
    }
};

// Overrides no per-frame callback.
class Quiet : public Behaviour {};
}  // namespace

TEST_F(LifecycleTest, PassReachesLaterBehavioursSwitchedDuringItInCreationOrder) {
    auto make = [&](const std::string& label) {
        auto* s = world.Create(label)->AddComponent<Switcher>();
        s->label = label;
        return s;
    };
    Switcher* a = make("a");
    Switcher* b = make("b");
    Switcher* c = make("c");
    Switcher* d = make("d");
    world.Create("q")->AddComponent<Quiet>();
    // Runs every Start now, so the passes below differ only by the switches made in them.
    world.RunUpdate();  // everything started
    g_calls.clear();

    // a disables d, which comes later: this pass no longer reaches it.
    a->disable = {d};
    world.RunUpdate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));

    // c, in its Update, enables d (later: reached in this pass) and disables b (earlier: already ran).
    g_calls.clear();
    c->enable = {d};
    c->disable = {b};
    world.RunUpdate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update"}));

    // d enables b (earlier in creation order: not reached again until the next pass) and makes a
    // new behaviour, which waits for the next pass too.
    g_calls.clear();
    d->enable = {b};
    d->then = [&] { make("late"); };
    // The first pass gives a, c, d, as b is still off when its turn passes. The second gives a, b,
    // c, d and then late, which was created last.
    world.RunUpdate();
    world.RunUpdate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "a.Update", "b.Update",
                                                 "c.Update", "d.Update", "late.Update"}));
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsAncestorsAndReparenting) {
    GameObject* root = world.Create("Root");
    GameObject* mid = world.Create("Mid", root->transform());
    GameObject* leaf = world.Create("Leaf", mid->transform());
    GameObject* other = world.Create("Other");
    leaf->AddComponent<Recorder>()->label = "leaf";
    // Drops the Awake and OnEnable that AddComponent logged before the label was set.
    g_calls.clear();

    root->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy()) << "mid itself is still off";

    // Moving the leaf out from under the inactive mid wakes it; moving it back puts it to sleep.
    leaf->transform()->SetParent(other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    leaf->transform()->SetParent(mid->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    // One entry for each real change of the leaf: root off, moved under other, moved back.
    // Switching mid off and root on in between leaves the leaf inactive, so nothing is logged.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"leaf.OnDisable", "leaf.OnEnable", "leaf.OnDisable"}));

    // A copy of an inactive tree is inactive below its inactive object, whatever its parent.
    GameObject* copy = world.Instantiate(*mid, other->transform());
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    // The copied child's own switch was on all along, so switching on the copy's root is enough to
    // wake it.
    copy->SetActive(true);
    EXPECT_TRUE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
}
