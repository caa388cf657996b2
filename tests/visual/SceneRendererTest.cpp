/*
 * Checks what the scene renderer submits for a world, using a NullRenderer that keeps the last
 * frame's data for inspection. Most tests build objects, call Render and read the draw items,
 * cameras, light and environment from that frame. Changes to objects, materials or the hole take
 * effect at the next Render, so tests that alter something render again before looking. The last
 * two tests cover camera projection and the choice of main camera and need no rendering.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderer.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/LightComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SceneRenderer.h"

using namespace sh;

namespace {
// The renderer and world must be declared before the scene and scope that are built from them, so
// that they also outlive them.
class SceneRendererTest : public ::testing::Test {
protected:
    World world;
    WorldScope scope{world};
    NullRenderer renderer;
    SceneRenderer scene{renderer};
    std::shared_ptr<const MeshData> cube = std::make_shared<MeshData>(mesh::Box({1, 1, 1}));
    std::shared_ptr<Material> red = std::make_shared<Material>();

    // All cubes share one mesh and one material, so they fall into one group unless a test changes
    // something. The position is set after parenting and is a world position.
    MeshRenderer* AddCube(const char* name, Vec3 position, Transform* parent = nullptr) {
        GameObject* go = world.Create(name, parent);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(cube);
        r->SetSharedMaterial(red);
        return r;
    }
    // Shows the most recent Render, so it is read anew after each one.
    const std::vector<DrawItem>& Items() { return renderer.Frame().items; }
};
}  // namespace

TEST_F(SceneRendererTest, SubmitsOnlyActiveObjectsAndEnabledRenderers) {
    AddCube("Shown", {1, 0, 0});
    // The cubes are kept out in three ways: the object is inactive, the component is disabled, or
    // a parent is inactive.
    AddCube("Hidden", {2, 0, 0})->gameObject()->SetActive(false);
    AddCube("Disabled", {3, 0, 0})->SetEnabled(false);
    GameObject* parent = world.Create("Parent");
    AddCube("UnderInactive", {4, 0, 0}, parent->transform());
    parent->SetActive(false);

    scene.Render(world, 64, 64);
    ASSERT_EQ(Items().size(), 1u);
    // Element (0, 3) of the model matrix is the x position, and each cube has its own x, so this
    // tells which one was drawn.
    EXPECT_FLOAT_EQ(Items()[0].model(0, 3), 1.0f);

    parent->SetActive(true);
    scene.Render(world, 64, 64);
    EXPECT_EQ(Items().size(), 2u);

    world.Destroy(world.Find("Shown"));
    world.FlushDestroyed();
    scene.Render(world, 64, 64);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_FLOAT_EQ(Items()[0].model(0, 3), 4.0f);
}

TEST_F(SceneRendererTest, GroupsIdenticalMeshMaterialAndLayer) {
    for (int i = 0; i < 5; ++i) AddCube("A", {float(i), 0, 0});
    auto blue = std::make_shared<Material>();
    AddCube("B", {0, 1, 0})->SetSharedMaterial(blue);
    AddCube("C", {0, 2, 0})->gameObject()->SetLayer(3);
    scene.Render(world, 64, 64);
    EXPECT_EQ(scene.Stats().meshRenderers, 7);
    // The groups are the five A cubes, B for its material and C for its layer. The blue material
    // has the same default values as red here, so grouping goes by material object and not by
    // content.
    EXPECT_EQ(scene.Stats().groups, 3);
    EXPECT_EQ(Items().size(), 7u);
    EXPECT_EQ(scene.resources().StaticMeshCount(), 1u) << "one upload for the shared mesh data";
}

TEST_F(SceneRendererTest, AMeshMakerRunsOnceWhenItsRendererIsFirstDrawn) {
    int made = 0;
    GameObject* look = world.Create("Look");
    look->SetActive(false);
    auto* r = look->AddComponent<MeshRenderer>();
    r->SetMeshMaker([&] {
        ++made;
        return cube;
    });
    r->SetSharedMaterial(red);
    // The copy is made before any mesh exists, so original and copy must share the maker's result
    // and not just a finished mesh. It starts inactive like its original and is switched on
    // separately.
    GameObject* copy = world.Instantiate(*look);
    scene.Render(world, 64, 64);
    EXPECT_EQ(made, 0) << "nothing shown, nothing made";
    EXPECT_TRUE(Items().empty());

    look->SetActive(true);
    copy->SetActive(true);
    scene.Render(world, 64, 64);
    // The second render shows that the mesh is kept and not made again for each frame.
    scene.Render(world, 64, 64);
    EXPECT_EQ(made, 1) << "the copy shares what the original made";
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_EQ(scene.resources().StaticMeshCount(), 1u);
}

TEST_F(SceneRendererTest, SharedMaterialChangeReachesEveryUserButOwnCopyDoesNot) {
    MeshRenderer* a = AddCube("A", {0, 0, 0});
    MeshRenderer* b = AddCube("B", {1, 0, 0});
    red->color = Color::Red();
    scene.Render(world, 64, 64);
    for (const DrawItem& item : Items()) EXPECT_EQ(item.material->color, Color::Red());

    // Asking for material() gives b its own copy, so the later change of red to black reaches a
    // alone.
    b->material()->color = Color::Green();
    red->color = Color::Black();
    scene.Render(world, 64, 64);
    ASSERT_EQ(Items().size(), 2u);
    int black = 0, green = 0;
    // Colors are counted because the order of the items is not part of what is promised.
    for (const DrawItem& item : Items()) {
        black += item.material->color == Color::Black();
        green += item.material->color == Color::Green();
    }
    EXPECT_EQ(black, 1);
    EXPECT_EQ(green, 1);
    EXPECT_EQ(a->sharedMaterial(), red);

    // A clone shares the original's material until it asks for its own.
    GameObject* copy = world.Instantiate(*a->gameObject());
    // The clone holds the same material object, so a later edit of red would reach it too.
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), red);
}

TEST_F(SceneRendererTest, TintLayerAndShadowFlagsPerRenderer) {
    MeshRenderer* a = AddCube("A", {0, 0, 0});
    a->tint = Color(0, 0, 1, 1);
    a->castShadows = false;
    a->gameObject()->SetLayer(5);
    AddCube("B", {1, 0, 0});
    scene.Render(world, 64, 64);
    ASSERT_EQ(Items().size(), 2u);
    const DrawItem* ia = nullptr;
    const DrawItem* ib = nullptr;
    // Picks the items by x position: a stands at 0 and b at 1.
    for (const DrawItem& i : Items()) (i.model(0, 3) == 0.0f ? ia : ib) = &i;
    ASSERT_TRUE(ia && ib);
    EXPECT_EQ(ia->tint, PackColor(Color(0, 0, 1, 1)));
    EXPECT_EQ(ia->layer, 5u);
    // Turning shadows off for one renderer must not touch the shared material, so a's item carries
    // a variant while b's still points at red itself.
    EXPECT_FALSE(ia->material->castShadows);
    EXPECT_TRUE(ib->material->castShadows);
    EXPECT_EQ(ib->material, red.get());
    // The no-shadow copy follows later changes to the shared material.
    red->color = Color::Yellow();
    scene.Render(world, 64, 64);
    for (const DrawItem& i : Items()) EXPECT_EQ(i.material->color, Color::Yellow());
}

TEST_F(SceneRendererTest, CamerasLightEnvironmentAndHole) {
    GameObject* camObject = world.Create("Camera");
    camObject->transform()->SetPosition({0, 10, -10});
    camObject->transform()->SetEulerAngles({45, 0, 0});
    auto* cam = camObject->AddComponent<CameraComponent>();
    cam->fieldOfView = 40;
    cam->backgroundColor = Color::Black();
    auto* off = world.Create("Off")->AddComponent<CameraComponent>();
    // A disabled camera must not show up in the frame, which is why one camera is expected below.
    off->SetEnabled(false);

    GameObject* sun = world.Create("Sun");
    sun->transform()->SetEulerAngles({90, 0, 0});
    auto* light = sun->AddComponent<LightComponent>();
    light->ambient = Color(0.1f, 0.2f, 0.3f);

    scene.environment().fog.enabled = true;
    HoleDesc hole;
    hole.enabled = true;
    hole.radius = 2.5f;
    scene.SetHole(hole);
    scene.Render(world, 200, 100);

    const FrameData& f = renderer.Frame();
    ASSERT_EQ(f.cameras.size(), 1u);
    EXPECT_FLOAT_EQ(f.cameras[0].fieldOfView, 40.0f);
    EXPECT_EQ(f.cameras[0].background, Color::Black());
    EXPECT_NEAR(f.cameras[0].position.y, 10.0f, 1e-5f);
    // Render passes the target size on to the camera component, which needs it for screen
    // conversions.
    EXPECT_EQ(cam->pixelWidth(), 200);
    ASSERT_TRUE(f.hasLight);
    EXPECT_NEAR(f.light.direction.y, -1.0f, 1e-5f) << "a light pitched 90 degrees shines straight down";
    // The ambient color is set on the light but arrives in the frame's environment.
    EXPECT_EQ(f.environment.ambient, Color(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(f.environment.fog.enabled);
    EXPECT_TRUE(f.hole.enabled);
    EXPECT_FLOAT_EQ(f.hole.radius, 2.5f);

    // The hole stays set from one Render to the next until it is cleared.
    scene.ClearHole();
    light->SetEnabled(false);
    scene.Render(world, 200, 100);
    EXPECT_FALSE(renderer.Frame().hole.enabled);
    EXPECT_FALSE(renderer.Frame().hasLight);
}

TEST_F(SceneRendererTest, CameraScreenPointAndRayRoundTrip) {
    GameObject* go = world.Create("Camera");
    go->transform()->SetPosition({0, 12, -8});
    go->transform()->SetEulerAngles({55, 20, 0});
    auto* cam = go->AddComponent<CameraComponent>();
    // Nothing is rendered in this test, so the size that Render would set is given by hand.
    cam->SetPixelSize(1080, 1920);

    const Vec3 points[] = {{0, 0, 0}, {3, 0, 4}, {-2, 1.5f, 6}};
    for (Vec3 p : points) {
        // The z of a screen point is its depth, positive in front of the camera.
        // ScreenToWorldPoint below needs it to find the way back to the same point.
        const Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        const Ray ray = cam->ScreenPointToRay({s.x, s.y});
        // The ray through the point's pixel passes through the point.
        const float along = Dot(p - ray.origin, ray.direction);
        EXPECT_LT(Distance(ray.At(along), p), 1e-3f);
        EXPECT_LT(Distance(cam->ScreenToWorldPoint(s), p), 1e-3f);
    }
    // The screen centre looks along the camera's forward.
    const Ray centre = cam->ScreenPointToRay({540, 960});
    // A cosine above 0.9999 means the two directions differ by less than about 0.8 degrees.
    EXPECT_GT(Dot(centre.direction, go->transform()->forward()), 0.9999f);
}

TEST_F(SceneRendererTest, MainCameraPrefersTagThenLowestDepth) {
    auto* a = world.Create("A")->AddComponent<CameraComponent>();
    auto* b = world.Create("B")->AddComponent<CameraComponent>();
    a->depth = 2;
    b->depth = 1;
    // Neither camera is tagged yet, so the lower depth wins. The tag then outranks depth, but only
    // while its camera is enabled, and a world without cameras gives null.
    EXPECT_EQ(CameraComponent::Main(world), b);
    a->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(CameraComponent::Main(world), a);
    a->SetEnabled(false);
    EXPECT_EQ(CameraComponent::Main(world), b);
    World other;
    EXPECT_EQ(CameraComponent::Main(other), nullptr);
}
