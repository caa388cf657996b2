/*
 * Submits items to a null renderer, builds pass lists from its open frame and checks how they were
 * culled, sorted and grouped; further tests cover how the renderer treats bad input. A pass list
 * holds batches that each name a range of one shared instance array, so tests go from a batch
 * through firstInstance and instanceCount to the matrices. Items refer to their materials by
 * address, so a material has to outlive the lists built from it. Log captures count what was
 * reported along the way.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderer.h"

namespace sh {
namespace {

// Opens a frame in SetUp and leaves it open: tests submit into it and call Build as often as they
// like, each time with another filter over the same items.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        cube = renderer.CreateMesh(mesh::Box({1, 1, 1}));
        ball = renderer.CreateMesh(mesh::Sphere(0.5f, 8, 6));
        glass.blend = BlendMode::Transparent;
        camera.position = {0, 0, -10};  // looking down +Z
        renderer.BeginFrame(200, 200);
        renderer.AddCamera(camera);
    }
    // Fills in the view part of the filter from the fixture's camera, so callers set just what
    // they test, such as layers, casters or coarse scale. Aspect 1 matches the 200 by 200 frame.
    PassList Build(PassFilter filter) {
        filter.frustum = Frustum::FromMatrix(camera.ProjectionMatrix(1) * camera.ViewMatrix());
        filter.eye = camera.position;
        filter.forward = camera.Forward();
        PassList out;
        BuildPassList(renderer.Frame(), renderer, filter, out);
        return out;
    }
    static Mat4 At(float x, float z) { return Mat4::Translation({x, 0, z}); }

    NullRenderer renderer;
    MeshHandle cube, ball;
    Material paint, other, glass;
    Camera camera;
};

// Ten instances fall into three groups: five cubes in paint, four balls in paint (one submitted
// alone, three as an instanced call) and one cube in the other material.
TEST_F(DrawListTest, GroupsOpaqueItemsByMaterialAndMeshIntoInstancedDraws) {
    for (int i = 0; i < 5; ++i) renderer.Submit(cube, paint, At(float(i) - 2, 0), Color::Red());
    renderer.Submit(ball, paint, At(0, 2));
    renderer.Submit(cube, other, At(1, 2));
    const Mat4 many[] = {At(-1, 4), At(0, 4), At(1, 4)};
    renderer.SubmitInstanced(ball, paint, many);
    const PassList p = Build({});
    ASSERT_EQ(p.opaque.size(), 3u);
    uint32_t total = 0;
    for (const DrawBatch& b : p.opaque) total += b.instanceCount;
    EXPECT_EQ(total, 10u);
    EXPECT_EQ(p.instances.size(), 10u);
    // Every instance of a batch really is that batch's mesh and material.
    for (const DrawBatch& b : p.opaque) {
        const uint32_t expected = b.mesh == cube && b.material == &paint ? 5 : b.mesh == ball ? 4 : 1;
        EXPECT_EQ(b.instanceCount, expected);
    }
    // The red cubes come first in the list, so the tint given to Submit must have travelled with
    // its instance.
    EXPECT_EQ(p.instances[0].tint, PackColor(Color::Red()));
}

// Queue comes before distance: the three glass cubes sort to 8, 3, 1 and the farthest cube, at 20,
// still comes last for its later queue.
TEST_F(DrawListTest, TransparentItemsDrawFarToNearAfterRenderQueue) {
    Material late = glass;
    late.renderQueue = 1;
    renderer.Submit(cube, glass, At(0, 1));
    renderer.Submit(cube, late, At(0, 20));  // farthest, but a later queue
    renderer.Submit(cube, glass, At(0, 8));
    renderer.Submit(cube, glass, At(0, 3));
    const PassList p = Build({});
    std::vector<float> z;
    // Walks the batches in draw order and reads row 2, column 3 of each matrix, which is the z
    // translation.
    for (const DrawBatch& b : p.transparent)
        for (uint32_t i = 0; i < b.instanceCount; ++i)
            z.push_back(p.instances[b.firstInstance + i].model(2, 3));
    EXPECT_EQ(z, (std::vector<float>{8, 3, 1, 20}));
    // Neighbours in that order with one material and mesh still share a draw.
    EXPECT_EQ(p.transparent.size(), 2u);
    EXPECT_TRUE(p.opaque.empty());
}

// Of five items the one behind the camera goes first, leaving 4. Masking out layer 3 leaves 3. As
// shadow casters just the two visible paint cubes remain: one ball's material casts none and the
// other is transparent.
TEST_F(DrawListTest, CullsByFrustumLayerAndShadowCasting) {
    Material noShadow;
    noShadow.castShadows = false;
    renderer.Submit(cube, paint, At(0, 0));
    renderer.Submit(cube, paint, At(0, -20));       // behind the camera
    renderer.Submit(cube, paint, At(0, 0), {}, 3);  // layer 3
    renderer.Submit(ball, noShadow, At(0, 1));
    renderer.Submit(ball, glass, At(0, 1));
    PassFilter all;
    EXPECT_EQ(Build(all).instances.size(), 4u);
    PassFilter noLayer3;
    noLayer3.layerMask = ~(1u << 3);
    EXPECT_EQ(Build(noLayer3).instances.size(), 3u);
    PassFilter casters;
    casters.shadowCasters = true;
    const PassList p = Build(casters);
    EXPECT_EQ(p.instances.size(), 2u);
    EXPECT_TRUE(p.transparent.empty());
}

// Builds a chain of three spheres, each holding the next coarser one, and checks which link is
// drawn at 1 m, 9.4 m and 70 m from the eye at z -10.
TEST_F(DrawListTest, SmallOnScreenMeshesUseTheirCoarseVersionsAndShadowsTheCoarsest) {
    MeshData half = mesh::Sphere(0.5f, 16, 10);
    half.coarse = std::make_shared<const MeshData>(mesh::Sphere(0.5f, 8, 6));
    MeshData fine = mesh::Sphere(0.5f, 32, 20);
    fine.coarse = std::make_shared<const MeshData>(half);
    const MeshHandle round = renderer.CreateMesh(fine);
    const MeshInfo* info = renderer.FindMesh(round);
    ASSERT_TRUE(info && info->coarse.Valid());
    // Handles are copied out along the chain, since they are needed after the mesh is destroyed to
    // show that they no longer resolve.
    const MeshHandle halfMesh = info->coarse;
    ASSERT_TRUE(renderer.FindMesh(halfMesh) && renderer.FindMesh(halfMesh)->coarse.Valid());
    const MeshHandle quarterMesh = renderer.FindMesh(halfMesh)->coarse;
    // A sphere of bounding radius 0.87 in a 200-pixel-tall 60-degree view: about 150 pixels
    // a metre from the eye, 16 at 9.4 m (below 24, above 9.6), 2 at 70 m.
    renderer.Submit(round, paint, At(0, -9));
    renderer.Submit(round, paint, At(0, -0.6f));
    renderer.Submit(round, paint, At(0, 60));
    // Finds an item by its z, as the lists are sorted and submission order is lost. An item that
    // was culled gives an empty handle, which matches none of the expected meshes.
    auto meshOf = [](const PassList& p, float z) {
        for (const DrawBatch& b : p.opaque)
            for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i)
                if (std::fabs(p.instances[i].model(2, 3) - z) < 1e-3f) return b.mesh;
        return MeshHandle{};
    };
    // Batches of a version picked for the size on screen are marked small.
    auto smallAt = [](const PassList& p, float z) {
        for (const DrawBatch& b : p.opaque)
            for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i)
                if (std::fabs(p.instances[i].model(2, 3) - z) < 1e-3f) return b.small;
        return false;
    };
    PassFilter view;
    // Ties the choice to this camera and a height of 200 pixels; Build leaves the scale at its
    // default when it is not set here.
    view.coarseScale = CoarseScale(camera, 200);
    const PassList p = Build(view);
    EXPECT_EQ(meshOf(p, -9), round);
    EXPECT_EQ(meshOf(p, -0.6f), halfMesh);
    EXPECT_EQ(meshOf(p, 60), quarterMesh);
    EXPECT_FALSE(smallAt(p, -9));
    EXPECT_TRUE(smallAt(p, -0.6f));
    EXPECT_TRUE(smallAt(p, 60));
    // Without a scale (a renderer that does not pick) the mesh itself is drawn.
    EXPECT_EQ(meshOf(Build({}), 60), round);
    EXPECT_FALSE(smallAt(Build({}), 60));
    PassFilter shadow;
    // Takes the last link of the chain whatever the size, even for the sphere a metre from the
    // eye.
    shadow.coarseAlways = true;
    EXPECT_EQ(meshOf(Build(shadow), -9), quarterMesh);
    EXPECT_FALSE(smallAt(Build(shadow), -9)) << "the shadow map's coarsest version says nothing of the size";
    // The coarse uploads go with their mesh.
    renderer.DestroyMesh(round);
    EXPECT_EQ(renderer.FindMesh(halfMesh), nullptr);
    EXPECT_EQ(renderer.FindMesh(quarterMesh), nullptr);
}

TEST(Renderer, RejectsBadResourcesAndSkipsUnknownMeshes) {
    LogCapture log;
    NullRenderer r;
    MeshData broken = mesh::Box({1, 1, 1});
    // An index far past the box's vertices, which makes the mesh invalid for creating and for
    // updating.
    broken.indices.push_back(999);
    EXPECT_FALSE(r.CreateMesh(broken).Valid());
    EXPECT_TRUE(log.Contains("mesh rejected"));

    const MeshHandle ok = r.CreateMesh(mesh::Box({1, 1, 1}));
    ASSERT_TRUE(ok.Valid());
    EXPECT_FALSE(r.UpdateMesh(ok, broken));
    // Half the diagonal of a unit box is sqrt(3)/2, or sqrt(0.75); the 2-unit box below gives
    // sqrt(3).
    EXPECT_NEAR(r.FindMesh(ok)->sphereRadius, std::sqrt(0.75f), 1e-5);  // kept its old shape
    EXPECT_TRUE(r.UpdateMesh(ok, mesh::Box({2, 2, 2})));
    EXPECT_NEAR(r.FindMesh(ok)->sphereRadius, std::sqrt(3.0f), 1e-5);

    EXPECT_FALSE(r.CreateTexture({0, 16}, nullptr).Valid());
    const TextureHandle t = r.CreateTexture({16, 16, TextureFormat::Alpha8}, nullptr);
    const std::vector<uint8_t> pixels(64, 255);
    // 8 + 8 reaches the edge at 16 exactly and is accepted; 9 + 8 would end at 17. The 64 bytes
    // are one 8 by 8 block at a byte a pixel.
    EXPECT_TRUE(r.UpdateTexture(t, 8, 8, 8, 8, pixels.data()));
    EXPECT_FALSE(r.UpdateTexture(t, 9, 8, 8, 8, pixels.data()));  // runs off the edge
    EXPECT_FALSE(r.UpdateTexture(t, 0, 0, 4, 4, nullptr));
    EXPECT_FALSE(r.UpdateTexture({777}, 0, 0, 4, 4, pixels.data()));

    Material m;
    r.BeginFrame(64, 64);
    r.Submit({4242}, m, Mat4::Identity());
    r.Submit({4242}, m, Mat4::Identity());
    r.Submit(ok, m, Mat4::Identity());
    r.EndFrame();
    EXPECT_EQ(r.Stats().items, 1);
    // Errors: the bad mesh, its bad update, the empty texture. Warnings besides: three bad
    // texture updates and the unknown mesh, reported once.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // Count takes in the given level and those above it, so the three errors are part of the
    // seven.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3 + 3 + 1);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_FALSE(r.ReadPixels(rgba, w, h));
    r.DestroyMesh(ok);
    EXPECT_EQ(r.FindMesh(ok), nullptr);
}

// The zero near plane, the far plane behind it and the zero-width viewport would each put a
// division by zero or a reversed range into the projection. The same camera is added twice, yet
// one warning is logged.
TEST(Renderer, CamerasThatCannotProjectAreFixedUp) {
    LogCapture log;
    NullRenderer r;
    r.BeginFrame(64, 64);
    Camera c;
    c.nearClip = 0;
    c.farClip = -1;
    c.viewport.width = 0;
    r.AddCamera(c);
    r.AddCamera(c);
    const Camera& fixed = r.Frame().cameras[0];
    EXPECT_GT(fixed.nearClip, 0.0f);
    EXPECT_GT(fixed.farClip, fixed.nearClip);
    EXPECT_EQ(fixed.viewport.width, 1.0f);
    const Mat4 p = fixed.ProjectionMatrix(1);
    for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    r.EndFrame();
}

TEST(Renderer, FrameSizeIsClampedAndEndWithoutBeginDrawsNothing) {
    LogCapture log;
    NullRenderer r;
    r.EndFrame();
    EXPECT_TRUE(log.Contains("EndFrame without BeginFrame"));
    r.BeginFrame(-5, 0);
    EXPECT_EQ(r.Frame().width, 1);
    EXPECT_EQ(r.Frame().height, 1);
    r.EndFrame();
}

}  // namespace
}  // namespace sh
