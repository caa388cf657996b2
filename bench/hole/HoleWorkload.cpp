// The hole scene as a fixed workload: N items resting on a walled ground, a hole circling and
// growing, a range scan every 50 ms that frees what lies inside, a pull on everything in range and
// a swallow below y = -3, for 3000 steps of 0.02 s. The layout comes from a 32-bit LCG so another
// engine can build exactly the same items (--dump writes them as CSV).
//
// By default the scene is made of GameObjects with Rigidbody and collider components stepped by
// the World's PhysicsScene, as the game's level is; --api=world drives the PhysicsWorld itself
// with body handles, for the cost of the components against the raw world.
//
//   hole_workload [--n N] [--rest-mode=kinematic|static] [--api=objects|world] [--dump PATH]
//
// Last line: HOLE N=<n> rest=<mode> steps=3000 step_mean_us=<m> step_p95_us=<p> swallowed=<k>
//            peak_rss_kb=<r>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"

namespace {

using namespace sh;

// Whole milliseconds divide evenly here: a step is 1000 / 50 = 20 ms, and 60000 ms make 3000
// steps. The run's clock can therefore be kept in integers without rounding.
constexpr int kStepHz = 50;
constexpr int kSimMs = 60000;
// Items are laid out over x and z from -29 to 29. The walls' inner faces stand at 30, so the field
// keeps a metre clear of them.
constexpr double kHalf = 29.0;
constexpr double kPathRadius = 12.0;
// Along the path, so the hole turns 4 / 12 = 1/3 radian per second, a little over three laps in
// the 60 s.
constexpr double kHoleSpeed = 4.0;
constexpr double kR0 = 1.5;
constexpr double kRGrow = 0.1;
// Growth comes in jumps: the radius is 1.5 until 4980 ms, 1.6 from 5000 ms, and 2.7 only at the
// last step.
constexpr int kRGrowEveryMs = 5000;
constexpr int kScanEveryMs = 50;
constexpr double kPullGravity = 10.0;
constexpr double kForceFactor = 1.2;
constexpr float kSwallowY = -3.0f;
constexpr int kWorldLayer = 0;    // ground, walls, resting items
constexpr int kFallingLayer = 6;  // freed items: they meet each other only

// The defaults are what a run without arguments measures. An empty dump path means that no CSV is
// written.
struct Options {
    int n = 300;
    BodyType rest = BodyType::Kinematic;
    bool objects = true;
    std::string dump;
};

// Reads the options into o, a later one overriding an earlier one. Returns false after printing
// the reason to stderr; o may by then be partly changed, so the caller must not go on with it.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            const std::size_t len = std::strlen(name);
            // Takes the --name=value form. The '=' right after the name is required, so --nothing
            // is not taken for --n. The pointer goes into argv itself rather than the local
            // string, and so outlives this pass of the loop.
            if (a.compare(0, len, name) == 0 && a.size() > len && a[len] == '=') return argv[i] + len + 1;
            // Takes the --name value form and moves i on, so the value is not read as an option
            // next. A name at the very end of the line has no value, yields null and ends in the
            // usage message.
            if (a == name && i + 1 < argc) return argv[++i];
            return nullptr;
        };
        if (const char* v = value("--n")) {
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            // Refuses an empty value, trailing characters as in 300x, and numbers out of range. A
            // number too big for long comes back from strtol as its limit, which the upper bound
            // also catches. Zero is allowed and gives a scene without items.
            if (*v == '\0' || *end != '\0' || n < 0 || n > 1000000) {
                std::fprintf(stderr, "hole_workload: bad --n '%s'\n", v);
                return false;
            }
            o.n = static_cast<int>(n);
        } else if (const char* v = value("--rest-mode")) {
            if (std::strcmp(v, "kinematic") == 0)
                o.rest = BodyType::Kinematic;
            else if (std::strcmp(v, "static") == 0)
                o.rest = BodyType::Static;
            else {
                std::fprintf(stderr, "hole_workload: --rest-mode is kinematic or static, not '%s'\n", v);
                return false;
            }
        } else if (const char* v = value("--api")) {
            if (std::strcmp(v, "objects") == 0)
                o.objects = true;
            else if (std::strcmp(v, "world") == 0)
                o.objects = false;
            else {
                std::fprintf(stderr, "hole_workload: --api is objects or world, not '%s'\n", v);
                return false;
            }
        } else if (const char* v = value("--dump")) {
            o.dump = v;
        } else {
            std::fprintf(stderr,
                         "usage: hole_workload [--n N] [--rest-mode=kinematic|static] [--api=objects|world] "
                         "[--dump PATH]\n");
            return false;
        }
    }
    return true;
}

// Numerical Recipes LCG; u = state / 2^32 taken after each update.
struct Lcg {
    // The fixed seed gives each run the same sequence, and so the same items for the same N.
    std::uint32_t s = 12345;
    double Next() {
        // Unsigned 32-bit arithmetic wraps, which is the generator's modulo 2^32. Dividing by 2^32
        // then gives a value from 0 up to but not including 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s) / 4294967296.0;
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
};

// One item of the layout: its shape (a box's half extents; a cylinder's or capsule's radius and
// length) and where it rests.
struct Item {
    // The kind decides which fields count: half for a box, radius and length for the other two.
    // ObjectScene builds from these fields and WorldScene from desc, so both must describe the
    // same shape.
    enum class Kind { Box, Cylinder, Capsule } kind = Kind::Box;
    Vec3 half;
    float radius = 0, length = 0;
    Vec3 position;
    BodyDesc desc;  // the same item for the world
};

// Places the items row by row in a square grid, one to a cell, each with a random shape and
// offset. The number and order of the random draws are part of the layout: one more draw, or two
// swapped, changes the items after it. A null dump skips the CSV.
std::vector<Item> Layout(const Options& o, std::FILE* dump) {
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(o.n));
    // For N = 300 this is ceil(17.3) = 18 columns, with cells of 58 / 18 = 3.22 m. The lower bound
    // of 1 keeps the next division valid when N is 0.
    const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(o.n)))));
    const double cell = 2.0 * kHalf / cols;
    Lcg rng;
    if (dump) std::fprintf(dump, "i,kind,a,b,c,x,y,z\n");
    for (int i = 0; i < o.n; ++i) {
        Item item;
        BodyDesc& d = item.desc;
        d.type = o.rest;
        d.mass = 1.0f;
        d.linearDamping = 0.1f;
        d.angularDamping = 0.1f;
        d.layer = kWorldLayer;
        // One draw picks the shape: half the items come out as boxes, a quarter as cylinders and a
        // quarter as capsules, on average.
        const double kind = rng.Next();
        double fx, fz, cy;
        char shape[96];
        if (kind < 0.5) {  // box, every side 0.3..1.2
            const float sx = static_cast<float>(rng.Range(0.3, 1.2));
            const float sy = static_cast<float>(rng.Range(0.3, 1.2));
            const float sz = static_cast<float>(rng.Range(0.3, 1.2));
            d.collider = Collider::Box({sx * 0.5f, sy * 0.5f, sz * 0.5f});
            item.kind = Item::Kind::Box;
            item.half = {sx * 0.5f, sy * 0.5f, sz * 0.5f};
            fx = sx;
            fz = sz;
            // The centre sits half the height above y = 0, the top of the ground, so the item
            // starts out touching it.
            cy = sy * 0.5;
            std::snprintf(shape, sizeof shape, "box,%.4f,%.4f,%.4f", sx, sy, sz);
        } else if (kind < 0.75) {  // upright cylinder
            const double dia = rng.Range(0.3, 1.2);
            const float h = static_cast<float>(rng.Range(0.3, 1.2));
            d.collider = Collider::Cylinder(static_cast<float>(dia * 0.5), h);
            item.kind = Item::Kind::Cylinder;
            item.radius = static_cast<float>(dia * 0.5);
            item.length = h;
            fx = fz = dia;
            cy = h * 0.5;
            std::snprintf(shape, sizeof shape, "cylinder,%.4f,%.4f,0", dia, h);
        } else {  // capsule lying along z
            const double dia = rng.Range(0.3, 0.8);
            // Length counts the round ends, so it must exceed the diameter; the extra 0.1 keeps
            // the capsule from shrinking to a sphere.
            const double length = rng.Range(dia + 0.1, 1.2);
            d.collider = Collider::Capsule(static_cast<float>(dia * 0.5), static_cast<float>(length), {},
                                           Quat::AngleAxis(90.0f, {1, 0, 0}));
            item.kind = Item::Kind::Capsule;
            item.radius = static_cast<float>(dia * 0.5);
            item.length = static_cast<float>(length);
            fx = dia;
            fz = length;
            cy = dia * 0.5;
            std::snprintf(shape, sizeof shape, "capsule,%.4f,%.4f,0", dia, length);
        }
        const int gx = i % cols, gz = i / cols;
        // The offset uses 90% of the free room on either side, so an item stays in its cell: with
        // a 3.22 m cell and a 1.2 m box it is at most 0.91 m. Above N = 2304 cells are narrower
        // than 1.2 m; an item too wide gets offset 0 and may overlap its neighbour. The draw still
        // happens, so the sequence does not shift.
        const double jx = std::max(0.0, (cell - fx) * 0.5) * 0.9;
        const double jz = std::max(0.0, (cell - fz) * 0.5) * 0.9;
        const double x = -kHalf + (gx + 0.5) * cell + rng.Range(-jx, jx);
        const double z = -kHalf + (gz + 0.5) * cell + rng.Range(-jz, jz);
        d.position = {static_cast<float>(x), static_cast<float>(cy), static_cast<float>(z)};
        item.position = d.position;
        items.push_back(item);
        // The shape text already holds four columns, the kind and a, b, c, which makes up the
        // eight of the header.
        if (dump) std::fprintf(dump, "%d,%s,%.4f,%.4f,%.4f\n", i, shape, x, cy, z);
    }
    return items;
}

// Reads the process's peak resident memory from Linux's /proc. Returns -1 where that file or the
// line in it does not exist.
long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The bare world: body handles.
class WorldScene {
public:
    using Handle = BodyId;

    explicit WorldScene(const PhysicsSettings& settings) : world_(settings) {
        // With this pair switched off, a freed item drops straight through the ground. That is how
        // it gets below the swallow height without any opening being cut.
        world_.SetLayerCollision(kWorldLayer, kFallingLayer, false);
    }
    void AddStatic(Vec3 half, Vec3 at) {
        BodyDesc d;
        d.type = BodyType::Static;
        d.collider = Collider::Box(half);
        d.position = at;
        d.layer = kWorldLayer;
        world_.CreateBody(d);
    }
    // The body is made at once from the item's description, which is why Ready has nothing to do
    // here.
    Handle AddItem(const Item& item, BodyType rest) {
        BodyDesc d = item.desc;
        d.type = rest;
        return world_.CreateBody(d);
    }
    void Ready() {}
    Vec3 Position(Handle h) const { return world_.GetPosition(h); }
    // Resting items are static or kinematic, so being dynamic is itself the mark of a freed item
    // and needs no flag.
    bool Freed(Handle h) const { return world_.GetBodyType(h) == BodyType::Dynamic; }
    void Free(Handle h) {
        world_.SetLayer(h, kFallingLayer);
        world_.SetBodyType(h, BodyType::Dynamic);
        world_.WakeUp(h);
    }
    void Pull(Handle h, float pull) { world_.AddForce(h, {0, -pull, 0}, ForceMode::VelocityChange); }
    // The handle is dead afterwards; the caller must have dropped it from its lists first.
    void Swallow(Handle h) { world_.DestroyBody(h); }
    void Step() { world_.Step(); }

private:
    PhysicsWorld world_;
};

// GameObjects with components, as the level builds them: resting items are colliders alone (or
// kinematic Rigidbodies), a freed item gets a dynamic Rigidbody on the falling layer.
class ObjectScene {
public:
    struct Entry {
        // A null body means a static item that has not been freed yet.
        GameObject* object = nullptr;
        Rigidbody* body = nullptr;
    };
    using Handle = Entry*;

    explicit ObjectScene(const PhysicsSettings& settings) : scope_(world_), scene_(world_, settings) {
        scene_.physics().SetLayerCollision(kWorldLayer, kFallingLayer, false);
    }
    void AddStatic(Vec3 half, Vec3 at) {
        GameObject* go = world_.Create("Static");
        go->transform()->SetPosition(at);
        // SetSize takes full sides while the scene is described in half extents, hence the
        // doubling.
        go->AddComponent<BoxCollider>()->SetSize(half * 2.0f);
    }
    Handle AddItem(const Item& item, BodyType rest) {
        GameObject* go = world_.Create("Item");
        go->transform()->SetPosition(item.position);
        // Entries are allocated one by one because the handles point at them: the vector may move
        // its pointers when it grows, but the entries stay put.
        entries_.push_back(std::make_unique<Entry>());
        Entry* e = entries_.back().get();
        e->object = go;
        if (rest == BodyType::Kinematic) {
            e->body = go->AddComponent<Rigidbody>();
            // Drag is set while the item still rests, so freeing it later only has to switch
            // kinematic off.
            Configure(*e->body);
            e->body->SetKinematic(true);
        }
        if (item.kind == Item::Kind::Box) {
            go->AddComponent<BoxCollider>()->SetSize(item.half * 2.0f);
        } else {
            // The cast gives both branches of the conditional the common base type; two sibling
            // pointer types would not compile.
            AxialCollider* c = item.kind == Item::Kind::Cylinder
                                   ? static_cast<AxialCollider*>(go->AddComponent<CylinderCollider>())
                                   : go->AddComponent<CapsuleCollider>();
            c->SetRadius(item.radius);
            c->SetHeight(item.length);
            // Direction 2 is the z axis, matching the world version, whose capsule is turned 90
            // degrees about x.
            if (item.kind == Item::Kind::Capsule) c->SetDirection(2);
        }
        return e;
    }
    // The bodies are made before the first step, as the world's are made with their items.
    void Ready() { scene_.Flush(); }
    // A resting item's Transform is where its body lies; a freed one's body leads its Transform.
    Vec3 Position(Handle h) const {
        return Freed(h) ? h->body->position() : h->object->transform()->position();
    }
    // Both tests are needed: a static item has no body before it is freed, a kinematic one has a
    // body from the start.
    bool Freed(Handle h) const { return h->body && !h->body->isKinematic(); }
    // Handles both rest modes: a static item gets its first Rigidbody here, a kinematic one is
    // released. Adding the component is thus part of the step time measured with static rest.
    void Free(Handle h) {
        h->object->SetLayer(kFallingLayer);
        if (!h->body) {
            h->body = h->object->AddComponent<Rigidbody>();
            Configure(*h->body);
        } else {
            h->body->SetKinematic(false);
        }
        h->body->SetLayer(kFallingLayer);
        h->body->WakeUp();
    }
    // Valid only after Free, since a static item has no body until then. Run pulls only items that
    // its scan has freed.
    void Pull(Handle h, float pull) { h->body->AddForce({0, -pull, 0}, ForceMode::VelocityChange); }
    // As the hole does with what it swallowed: the object is switched off, its body leaves the
    // simulation.
    void Swallow(Handle h) { h->object->SetActive(false); }
    void Step() { scene_.Step(); }

private:
    // A tenth of the velocity and of the spin lost per second.
    static void Configure(Rigidbody& rb) {
        // Under exponential decay a drag of -ln(0.9) = 0.105 leaves exp(-0.105) = 0.9 of the
        // velocity after one second.
        const float drag = -std::log(0.9f);
        rb.SetDrag(drag);
        rb.SetAngularDrag(drag);
    }

    // The order of these members matters: the scope and the scene are constructed from the world,
    // so it must come first, and it is destroyed after them.
    World world_;
    WorldScope scope_;
    PhysicsScene scene_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

// Builds the scene, runs the steps and prints the result line. Both scene classes offer the same
// methods and are bound at compile time, so the comparison carries no virtual calls. Returns 2 if
// the dump cannot be opened, otherwise 0.
template <typename Scene>
int Run(const Options& o) {
    PhysicsSettings settings;
    settings.gravity = {0, -9.81f, 0};
    settings.fixedStep = 1.0f / kStepHz;
    Scene scene(settings);
    using Handle = typename Scene::Handle;

    // The ground's top lies at y = 0. The four walls have their inner faces at 30 and rise to y =
    // 4; the first two are a metre wider each way, closing the corners.
    scene.AddStatic({30, 0.5f, 30}, {0, -0.5f, 0});
    scene.AddStatic({31, 2, 0.5f}, {0, 2, -30.5f});
    scene.AddStatic({31, 2, 0.5f}, {0, 2, 30.5f});
    scene.AddStatic({0.5f, 2, 30}, {-30.5f, 2, 0});
    scene.AddStatic({0.5f, 2, 30}, {30.5f, 2, 0});

    std::FILE* dump = nullptr;
    if (!o.dump.empty() && !(dump = std::fopen(o.dump.c_str(), "w"))) {
        std::fprintf(stderr, "hole_workload: cannot write %s\n", o.dump.c_str());
        return 2;
    }
    const std::vector<Item> layout = Layout(o, dump);
    if (dump) std::fclose(dump);
    // Three lists share the handles: registry holds what is not yet swallowed, falling what has
    // been freed, and victims what the last scan found in range. An item in victims is also in
    // falling, and one in falling is also in registry.
    std::vector<Handle> registry;
    registry.reserve(layout.size());
    for (const Item& item : layout) registry.push_back(scene.AddItem(item, o.rest));
    scene.Ready();

    std::vector<Handle> victims;
    std::vector<Handle> falling;
    victims.reserve(registry.size());
    int swallowed = 0;
    int nextScanMs = kScanEveryMs;
    const int totalSteps = kSimMs * kStepHz / 1000;
    std::vector<double> stepUs;
    stepUs.reserve(static_cast<std::size_t>(totalSteps));

    using Clock = std::chrono::steady_clock;
    for (int step = 1; step <= totalSteps; ++step) {
        // The timed span covers the scan, the pulls and the swallowing as well as the physics
        // step.
        const auto start = Clock::now();
        const int tMs = step * 1000 / kStepHz;
        const double t = tMs / 1000.0;
        const double angle = kHoleSpeed / kPathRadius * t;
        const double hx = kPathRadius * std::cos(angle), hz = kPathRadius * std::sin(angle);
        // The integer division is deliberate: it makes the radius grow in steps.
        const double radius = kR0 + kRGrow * (tMs / kRGrowEveryMs);
        if (tMs >= nextScanMs) {
            // Advancing from the planned time, not from tMs, keeps the average at 50 ms although
            // steps are 20 ms. Scans fall at 60, 100, 160 and 200 ms, with gaps of two and three
            // steps in turn.
            nextScanMs += kScanEveryMs;
            victims.clear();
            const double r2 = radius * radius;
            for (Handle h : registry) {
                const Vec3 p = scene.Position(h);
                const double dx = p.x - hx, dz = p.z - hz;
                // The test is on the item's centre, seen from above; its height and size play no
                // part.
                if (dx * dx + dz * dz > r2) continue;
                if (!scene.Freed(h)) {
                    scene.Free(h);
                    falling.push_back(h);
                }
                // Items freed earlier are listed again while in range, so the pull goes on as they
                // fall.
                victims.push_back(h);
            }
        }
        // The step length is already multiplied in, so this is a speed added per step: at radius
        // 1.5 it is 1.5 * 10 * 1.2 * 0.02 * 2 = 0.72 m/s.
        const float pull = static_cast<float>(radius * kPullGravity * kForceFactor * (1.0 / kStepHz) * 2.0);
        // Runs every step, not just on scans, so an item keeps being pulled until the next scan
        // even if the hole has moved past it.
        for (Handle v : victims) scene.Pull(v, pull);
        // Going backwards makes the swap removal below correct: the last element moved into slot i
        // has already been checked in this pass, so none is skipped.
        for (int i = static_cast<int>(falling.size()) - 1; i >= 0; --i) {
            const Handle h = falling[static_cast<std::size_t>(i)];
            if (scene.Position(h).y >= kSwallowY) continue;
            falling[static_cast<std::size_t>(i)] = falling.back();
            falling.pop_back();
            registry.erase(std::find(registry.begin(), registry.end(), h));
            // The item may have left the hole's range since it was freed, so it need not be here.
            // If it is, it must go, or the next step would pull a swallowed item.
            if (auto v = std::find(victims.begin(), victims.end(), h); v != victims.end()) victims.erase(v);
            scene.Swallow(h);
            ++swallowed;
        }
        scene.Step();
        stepUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }

    double total = 0;
    for (double us : stepUs) total += us;
    std::vector<double> sorted = stepUs;
    std::sort(sorted.begin(), sorted.end());
    const double mean = sorted.empty() ? 0 : total / static_cast<double>(sorted.size());
    // The nearest-rank percentile: for 3000 steps ceil(0.95 * 3000) = 2850, so the entry at index
    // 2849 of the sorted times.
    const double p95 = sorted.empty() ? 0 : sorted[static_cast<std::size_t>(std::ceil(0.95 * sorted.size())) - 1];
    std::printf("api=%s\n", o.objects ? "objects" : "world");
    // The scene and layout are still alive here, and the peak covers the whole process, setup
    // included.
    std::printf("HOLE N=%d rest=%s steps=%d step_mean_us=%.1f step_p95_us=%.1f swallowed=%d peak_rss_kb=%ld\n", o.n,
                o.rest == BodyType::Static ? "static" : "kinematic", totalSteps, mean, p95, swallowed, PeakRssKb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Bad arguments end with exit code 2, the same as a dump file that cannot be written.
    if (!ParseArgs(argc, argv, o)) return 2;
    Log::SetStderrLevel(LogLevel::Error);
    return o.objects ? Run<ObjectScene>(o) : Run<WorldScene>(o);
}
