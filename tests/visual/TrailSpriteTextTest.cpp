/*
 * Checks the visual components at two levels: the trail ribbon alone, fed with made-up times and
 * head positions, and then trails, sprites and text meshes in a small world. The scene tests share
 * a fixture with a world, a camera looking down and a renderer whose output can be inspected. A
 * test adds a component, steps frames of 1/60 s and reads back draw items, meshes or painted
 * pixels. The number of steps fixes the expected trail lengths.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/NullRenderer.h"
#include "engine/text/TextSystem.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/SceneRenderer.h"
#include "engine/visual/SpriteRenderer.h"
#include "engine/visual/TextMesh.h"
#include "engine/visual/ResetTrail.h"
#include "engine/visual/TrailRenderer.h"

using namespace sh;

namespace {
// Moves along +X at `speed` for `seconds`, 60 updates a second.
void Sweep(TrailRibbon& r, float& now, Vec3& head, float speed, float seconds) {
    // Adding 0.5 before the cast rounds to the nearest count, so 0.2 s gives 12 updates. The
    // caller's clock and head are changed in place, so sweeps in a row continue where the last one
    // stopped.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
        now += 1 / 60.0f;
        head.x += speed / 60.0f;
        r.Update(head, now);
    }
}
}  // namespace

TEST(TrailRibbon, LengthFollowsTimeAndSpeed) {
    struct Case {
        float time, speed;
    };
    for (Case c : {Case{1.0f, 2.0f}, Case{0.5f, 6.0f}, Case{2.0f, 1.0f}}) {
        TrailRibbon r;
        r.time = c.time;
        r.minVertexDistance = 0.05f;
        float now = 0;
        Vec3 head;
        // Three lifetimes are swept so that the oldest points have expired and the length has
        // settled: at 0.5 s and speed 6 that is 90 updates over 9 units, of which only the last 3
        // remain.
        Sweep(r, now, head, c.speed, c.time * 3);
        EXPECT_NEAR(r.Length(), c.time * c.speed, 0.02f) << c.time << " s at " << c.speed;
        // Age is a fraction of the lifetime, not seconds, so the tail end reads 1 in each case,
        // whatever its time.
        EXPECT_FLOAT_EQ(r.Path().front().age, 1.0f);
        EXPECT_FLOAT_EQ(r.Path().back().age, 0.0f);
        EXPECT_EQ(r.Path().back().position, head) << "the head is live";
        // Spacing bounds the count: 1 s at speed 2 leaves 2 units, so about 40 points 0.05 apart,
        // plus 3 to spare.
        EXPECT_LE(r.points().size(), size_t(c.time * c.speed / 0.05f) + 3);
    }
}

TEST(TrailRibbon, ClearNegativeTimeAndEmittingOff) {
    TrailRibbon r;
    float now = 0;
    Vec3 head;
    Sweep(r, now, head, 3, 1);
    ASSERT_GT(r.Length(), 2.5f);
    r.Clear();
    EXPECT_TRUE(r.Path().empty());
    Sweep(r, now, head, 3, 0.5f);
    EXPECT_NEAR(r.Length(), 1.5f, 0.1f) << "starts again from where the head is";

    // The head still moves 0.6 units in these 12 updates. Had the ribbon kept a point where it was
    // cleared, the next length would be about 2.1 instead of 1.5.
    r.time = -1;
    Sweep(r, now, head, 3, 0.2f);
    EXPECT_TRUE(r.Path().empty()) << "a negative time keeps it empty";
    r.time = 1;
    Sweep(r, now, head, 3, 0.5f);
    EXPECT_NEAR(r.Length(), 1.5f, 0.1f) << "no streak back to where it was cleared";

    // The ribbon holds 0.5 s of points here, with a lifetime of 1 s. After 0.75 s without new
    // ones, only those laid in the last 0.25 s before the switch remain, which at speed 3 is 0.75
    // units.
    r.emitting = false;
    Sweep(r, now, head, 3, 0.75f);
    EXPECT_NEAR(r.Length(), 0.75f, 0.1f) << "no new points; the older ones age out";
    Sweep(r, now, head, 3, 1);
    EXPECT_TRUE(r.Path().empty());
}

namespace {
class VisualSceneTest : public ::testing::Test {
protected:
    World world;
    WorldScope scope{world};
    NullRenderer renderer;
    SceneRenderer scene{renderer};
    CameraComponent* camera = nullptr;

    void SetUp() override {
        GameObject* cam = world.Create("Camera");
        cam->transform()->SetPosition({0, 20, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});  // looking straight down
        camera = cam->AddComponent<CameraComponent>();
    }
    // Time advances before the updates so that they run at the new time, and the render follows
    // both update passes to draw their results. Tests count calls as time: 90 are 1.5 s.
    void Frame() {
        world.clock().Advance(1 / 60.0);
        world.SyncFrameTime();
        world.RunUpdate();
        world.RunLateUpdate();
        scene.Render(world, 320, 240);
        world.FlushDestroyed();
    }
    const DrawItem* ItemWithTexture() {
        for (const DrawItem& i : renderer.Frame().items)
            if (i.material->texture.Valid()) return &i;
        return nullptr;
    }
};
TEST_F(VisualSceneTest, TextMeshPaintsItsInlineIconAndRepaintsWhenTheIconChanges) {
    // Static because the scene is given its address and, as a fixture member, outlives the test
    // body's locals.
    static TextSystem text(FontChain::System());
    if (text.Fonts().Empty()) GTEST_SKIP() << "no system fonts";
    scene.SetTextSystem(&text);
    auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
        auto icon = std::make_shared<TextIcon>();
        icon->width = icon->height = 4;
        for (int i = 0; i < 16; ++i) icon->rgba.insert(icon->rgba.end(), {r, g, b, 255});
        return icon;
    };
    auto count = [](const TextImage& img, uint8_t r, uint8_t g, uint8_t b) {
        int n = 0;
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
            n += img.rgba[i] == r && img.rgba[i + 1] == g && img.rgba[i + 2] == b && img.rgba[i + 3] == 255;
        return n;
    };
    GameObject* go = world.Create("Label");
    auto* label = go->AddComponent<TextMesh>();
    label->SetText("+5<sprite=0>");
    Frame();
    const int withoutIcon = label->image().width;
    EXPECT_EQ(count(label->image(), 255, 0, 0), 0);

    label->icons = {solid(255, 0, 0)};
    Frame();
    EXPECT_EQ(label->rebuildCount(), 2) << "a new icon repaints";
    // The icon has just 16 pixels, so more than 100 red ones mean that it was scaled up to the
    // text.
    EXPECT_GT(count(label->image(), 255, 0, 0), 100) << "the icon fills its square";
    EXPECT_GE(label->image().width, withoutIcon);
    label->icons = {solid(0, 0, 255)};
    Frame();
    EXPECT_EQ(count(label->image(), 255, 0, 0), 0);
    EXPECT_GT(count(label->image(), 0, 0, 255), 100);
}

}  // namespace

TEST_F(VisualSceneTest, TrailRibbonWidthRunsFromHeadToTail) {
    GameObject* go = world.Create("Trail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTrailTime(1);
    trail->startWidth = 1;
    trail->endWidth = 0;
    // 90 frames move the object 6 units in 1.5 s; with a trail time of 1 s the last 4 units
    // remain, which both the length and the mesh's extent along X must show.
    for (int i = 0; i < 90; ++i) {
        go->transform()->Translate({4 / 60.0f, 0, 0});
        Frame();
    }
    EXPECT_NEAR(trail->Length(), 4.0f, 0.1f);
    ASSERT_EQ(renderer.Frame().items.size(), 1u);
    const MeshInfo* m = renderer.FindMesh(renderer.Frame().items[0].mesh);
    ASSERT_NE(m, nullptr);
    // Seen from above the ribbon spreads along Z: half the start width at the head.
    EXPECT_NEAR(m->bounds.max.z, 0.5f, 0.02f);
    EXPECT_NEAR(m->bounds.min.z, -0.5f, 0.02f);
    EXPECT_NEAR(m->bounds.max.x - m->bounds.min.x, 4.0f, 0.1f);

    trail->Clear();
    go->SetActive(false);
    Frame();
    EXPECT_TRUE(renderer.Frame().items.empty());
}

// A re-shown object with a trail starts it afresh instead of streaking from where it hid.
TEST_F(VisualSceneTest, ResetTrailStartsTheTrailAfreshWhenShown) {
    GameObject* go = world.Create("Projectile");
    GameObject* tail = world.Create("Tail", go->transform());
    auto* trail = tail->AddComponent<TrailRenderer>();
    trail->SetTrailTime(0.5f);
    // Added after the trail has its time, since the component is expected to have found the trail
    // and read 0.5 from it at once, before a frame runs.
    auto* reset = go->AddComponent<ResetTrail>();
    EXPECT_FLOAT_EQ(reset->time, 0.5f) << "the first trail's length, found among the children";
    ASSERT_EQ(reset->_trails.size(), 1u);
    for (int i = 0; i < 30; ++i) {
        go->transform()->Translate({4 / 60.0f, 0, 0});
        Frame();
    }
    EXPECT_GT(trail->Length(), 1.5f);
    // No frame runs between hiding, moving and showing, so the two checks below see what
    // activation itself did: the trail is emptied and its time made negative until the next frame
    // restores it.
    go->SetActive(false);
    go->transform()->SetPosition({-20, 0, 0});  // back in the pool, then fired from elsewhere
    go->SetActive(true);
    EXPECT_EQ(trail->Length(), 0.0f) << "cleared as it shows";
    EXPECT_LT(trail->trailTime(), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(trail->trailTime(), 0.5f) << "restored the next frame";
    for (int i = 0; i < 15; ++i) {
        go->transform()->Translate({4 / 60.0f, 0, 0});
        Frame();
    }
    EXPECT_NEAR(trail->Length(), 1.0f, 0.15f) << "no streak back to its old place";
}

TEST_F(VisualSceneTest, SpriteFacesTheCameraAroundItsPivot) {
    GameObject* go = world.Create("Sprite");
    go->transform()->SetPosition({1, 2, 3});
    auto* sprite = go->AddComponent<SpriteRenderer>();
    TextureDesc desc;
    desc.width = desc.height = 4;
    std::vector<uint8_t> pixels(64, 255);
    sprite->SetSprite(renderer.CreateTexture(desc, pixels.data()));
    sprite->size = {2, 4};
    sprite->pivot = {0.5f, 1.0f};  // bottom centre
    sprite->color = Color(1, 0, 0, 0.5f);
    Frame();
    const DrawItem* item = ItemWithTexture();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tint, PackColor(Color(1, 0, 0, 0.5f)));
    const Camera view = camera->ToCamera();
    // The quad's centre is half its height above the pivot, along the view's up.
    const Vec3 centre = item->model.TransformPoint({0, 0, 0});
    EXPECT_LT(Distance(centre, Vec3(1, 2, 3) + view.Up() * 2.0f), 1e-4f);
    // Its face looks back at the camera.
    const Vec3 normal = item->model.TransformVector({0, 0, -1}).Normalized();
    EXPECT_GT(Dot(normal, -view.Forward()), 0.9999f);

    sprite->facing = SpriteFacing::Flat;
    sprite->SetSprite(sprite->texture(), {0, 0}, {0.5f, 0.5f});
    Frame();
    item = ItemWithTexture();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(renderer.FindMesh(item->mesh)->usage, MeshUsage::Dynamic)
        << "a part of the texture needs its own uv";
    // Size and pivot carry over from the first half: the object stands at y = 2, and half the
    // height of 4 puts the centre at y = 4.
    EXPECT_LT(Distance(item->model.TransformPoint({0, 0, 0}), Vec3(1, 4, 3)), 1e-4f)
        << "flat: along the object's up";
}

TEST_F(VisualSceneTest, TextMeshPaintsOnlyWhenTheTextChanges) {
    static TextSystem text(FontChain::System());
    if (text.Fonts().Empty()) GTEST_SKIP() << "no system fonts";
    scene.SetTextSystem(&text);
    GameObject* go = world.Create("Label");
    auto* label = go->AddComponent<TextMesh>();
    label->SetText("+12");
    Frame();
    ASSERT_FALSE(label->image().Empty());
    const int narrow = label->image().width;
    EXPECT_GT(narrow, label->image().height / 2);
    int opaque = 0;
    for (size_t i = 3; i < label->image().rgba.size(); i += 4) opaque += label->image().rgba[i] > 200;
    EXPECT_GT(opaque, 50) << "glyphs and outline are painted";
    ASSERT_NE(ItemWithTexture(), nullptr);
    EXPECT_EQ(label->rebuildCount(), 1);

    label->color = Color(1, 1, 1, 0.3f);
    go->transform()->Translate({0, 1, 0});
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(label->rebuildCount(), 1) << "tint and motion do not repaint";
    EXPECT_EQ(ItemWithTexture()->tint, PackColor(Color(1, 1, 1, 0.3f)));

    label->SetText("+1234");
    Frame();
    EXPECT_EQ(label->rebuildCount(), 2);
    EXPECT_GT(label->image().width, narrow);
    EXPECT_EQ(scene.resources().TextureCount(), 1u) << "the old texture is replaced, not kept";
    EXPECT_NEAR(label->worldSize().x, label->image().width * label->characterSize, 1e-5f);

    label->fontSize = 32;
    Frame();
    EXPECT_EQ(label->rebuildCount(), 3);
    // NaN differs even from itself, so a plain comparison with the last painted size would report
    // a change in each frame. Two frames run here and the count may rise by just one, from 3 to 4.
    label->fontSize = std::nanf("");
    Frame();
    Frame();
    EXPECT_EQ(label->rebuildCount(), 4) << "a bad size falls back once, not every frame";
}
