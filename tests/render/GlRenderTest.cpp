// Small scenes drawn offscreen and checked by pixels at known places.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gl/GlApi.h"
#include "tests/render/GlFixture.h"

namespace sh::test {
namespace {

// Side of the square frames drawn here. It is larger than the fixture's 64-pixel window, which
// works because frames are drawn offscreen and read back from there.
constexpr int kSize = 128;

// Looks straight down on the ground plane, so world x and z map directly to screen x and y and a
// probe point is easy to choose. The black background makes anything drawn stand out.
Camera LookingDown(float height = 10) {
    Camera c;
    c.position = {0, height, 0};
    c.rotation = Quat::Euler(90, 0, 0);  // +Z up the screen, +X right
    c.nearClip = 0.5f;
    c.farClip = 100;
    c.background = Color::Black();
    return c;
}

// Unlit and casting no shadow, so the pixel read back should be the material's own colour and can
// be compared with a small tolerance.
Material Flat(Color c) {
    Material m;
    m.color = c;
    m.lit = false;
    m.castShadows = false;
    return m;
}

// Adds a cube, a plane and a remembered camera to the GL fixture. A test calls Begin, submits,
// calls Draw and then probes pixels through Screen, in that order.
class GlRender : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip or a failed assertion in the base SetUp returns from that function alone. Without
        // this check the lines below would use a renderer that was not made.
        if (IsSkipped() || HasFatalFailure()) return;
        cube_ = R().CreateMesh(mesh::Box({1, 1, 1}));
        plane_ = R().CreateMesh(mesh::Plane({1, 1}));
        ASSERT_TRUE(cube_.Valid() && plane_.Valid());
    }
    // Keeps the camera as well as submitting it, because Screen projects through camera_. A test
    // that adds its cameras itself has to set camera_ before it uses Screen.
    void Begin(const Camera& camera) {
        R().BeginFrame(kSize, kSize);
        R().AddCamera(camera);
        camera_ = camera;
    }
    Vec3 Screen(Vec3 world) const { return camera_.WorldToScreenPoint(world, kSize, kSize); }

    MeshHandle cube_, plane_;
    Camera camera_;
};

// The full camera has the lower depth, so it is drawn first and the right one covers its right
// half: x 10 stays red, x 118 turns green. The disabled camera has the highest depth and would
// paint everything blue if it were drawn.
TEST_P(GlRender, CamerasClearAndDrawInDepthOrderInTheirViewports) {
    Camera right = LookingDown();
    right.depth = 1;
    right.viewport = {0.5f, 0, 0.5f, 1};
    right.background = Color(0, 1, 0);
    Camera full = LookingDown();
    full.background = Color(1, 0, 0);
    Camera off = LookingDown();
    off.enabled = false;
    off.depth = 5;
    off.background = Color(0, 0, 1);
    R().BeginFrame(kSize, kSize);
    R().AddCamera(right);  // submitted first, drawn second
    R().AddCamera(full);
    R().AddCamera(off);
    Draw();
    EXPECT_TRUE(Near(At(10, 64), Color(1, 0, 0), 1));
    EXPECT_TRUE(Near(At(118, 64), Color(0, 1, 0), 1));
}

TEST_P(GlRender, LitFacesTowardTheLightAreBrighter) {
    Camera c;
    c.position = {0, 0, -5};  // looking along +Z at the box's edge
    c.background = Color::Black();
    Begin(c);
    DirectionalLight sun;
    // The direction is the way the light travels, so the light comes from the opposite side.
    sun.direction = {-1, 0, 0};  // from +X, which is screen right
    sun.shadows = false;
    R().SetLight(sun);
    Material paint;
    paint.color = Color(0.8f, 0.8f, 0.8f);
    // Turned by 45 degrees, the box shows the camera one edge with a face on each side. The probes
    // 12 pixels left and right of the centre thus land on a face turned from the light and one
    // turned to it.
    R().Submit(cube_, paint, Mat4::TRS({}, Quat::Euler(0, 45, 0), {2, 2, 2}));
    Draw();
    const Rgba lit = At(64 + 12, 64), dark = At(64 - 12, 64);
    EXPECT_GT(lit.Sum(), dark.Sum() + 100) << lit << " vs " << dark;
    EXPECT_GT(dark.Sum(), 30) << "ambient light keeps the dark side visible";
}

// With light falling at 45 degrees a point at height h throws its shadow h further along x. The
// cube spans heights 1 to 2 and x -0.5 to 0.5, so its shadow covers x 0.5 to 2.5 on the ground.
// The probe at 1.6 is well inside and clear of the cube as seen from above; the one at -2.5 is in
// the open.
TEST_P(GlRender, ShadowsDarkenTheGroundBehindACaster) {
    for (bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
        Begin(LookingDown(12));
        DirectionalLight sun;
        sun.direction = {1, -1, 0};  // throws shadows toward +X
        sun.shadows = shadows;
        sun.shadowStrength = 1.0f;
        R().SetLight(sun);
        Material ground;
        ground.color = Color(0.9f, 0.9f, 0.9f);
        ground.castShadows = false;
        Material paint;
        paint.color = Color(0.2f, 0.4f, 0.9f);
        R().Submit(plane_, ground, Mat4::Scaling({20, 1, 20}));
        R().Submit(cube_, paint, Mat4::Translation({0, 1.5f, 0}));
        Draw();
        const Rgba shade = At(Screen({1.6f, 0, 0})), open = At(Screen({-2.5f, 0, 0}));
        if (shadows) {
            EXPECT_LT(shade.Sum(), open.Sum() - 150) << shade << " vs " << open;
        } else {
            // With shadows off the same two points must match, which shows that the difference
            // above comes from the shadow and not from the lighting.
            EXPECT_NEAR(shade.Sum(), open.Sum(), 3);
        }
    }
}

TEST_P(GlRender, AGroundReadingAShadowMaskIsShadedWhereOneFilteredPerPixelIs) {
    // A coarse shadow map, so a mask read a texel off would show as a shifted edge.
    auto coarse = CreateGlRenderer({128, 0});
    // This second renderer lives in the fixture's context. Being a local, it is destroyed at the
    // end of the test body, before TearDown closes the window and its context with it.
    ASSERT_TRUE(coarse);
    const MeshHandle cube = coarse->CreateMesh(mesh::Box({1, 1, 1}));
    const MeshHandle plane = coarse->CreateMesh(mesh::Plane({1, 1}));
    // Set by hand, since Begin would draw through the fixture's renderer; Screen needs it below.
    camera_ = LookingDown(12);
    // Draws the scene once and returns the brightness along one row of pixels. The mask flag is
    // the one difference between two calls, so any difference in the rows comes from it.
    auto row = [&](bool mask) {
        coarse->BeginFrame(kSize, kSize);
        coarse->AddCamera(camera_);
        DirectionalLight sun;
        sun.direction = {1, -1, 0.3f};
        sun.shadowStrength = 1.0f;
        sun.shadowDistance = 14;
        coarse->SetLight(sun);
        Material ground;
        ground.color = Color(0.9f, 0.9f, 0.9f);
        ground.castShadows = false;
        ground.shadowMask = mask;
        Material paint;
        paint.color = Color(0.2f, 0.4f, 0.9f);
        coarse->Submit(plane, ground, Mat4::Scaling({20, 1, 20}));
        // Stretched to z -1 to 1 because the light also drifts along z: at heights 1 to 2 the
        // shadow shifts by 0.3 to 0.6, and the row at z 0.2 still crosses it.
        coarse->Submit(cube, paint, Mat4::Translation({0, 1.5f, 0}) * Mat4::Scaling({1, 1, 2}));
        coarse->EndFrame();
        EXPECT_TRUE(coarse->ReadPixels(pixels_, width_, height_));
        std::vector<int> sums;
        const int y = int(Screen({0, 0, 0.2f}).y);
        for (int x = 0; x < kSize; ++x) sums.push_back(At(x, y).Sum());
        return sums;
    };
    // Each call overwrites pixels_, which is why the rows are returned as copies before they are
    // compared.
    const std::vector<int> perPixel = row(false), masked = row(true);
    const int shade = int(Screen({1.6f, 0, 0.2f}).x), open = int(Screen({-2.5f, 0, 0.2f}).x);
    EXPECT_LT(masked[shade], masked[open] - 150) << "the masked ground is shaded behind the caster";
    EXPECT_NEAR(masked[shade], perPixel[shade], 12);
    EXPECT_NEAR(masked[open], perPixel[open], 3);
    // Across the penumbra the two filters differ a little in shape, never by a shifted edge.
    for (int x = 0; x < kSize; ++x) EXPECT_NEAR(masked[x], perPixel[x], 90) << "at x " << x;
}

TEST_P(GlRender, ItemsAFewPixelsAcrossTakeShadowsAtTheirVertices) {
    // Items with a coarse version drawn for their size on screen are shadowed per vertex.
    MeshData slab = mesh::Box({2, 0.4f, 2});
    // The coarse version has the same shape as the slab itself, so the picture differs by how it
    // is shadowed and not by its outline.
    slab.coarse = std::make_shared<const MeshData>(mesh::Box({2, 0.4f, 2}));
    const MeshHandle small = R().CreateMesh(slab);
    Begin(LookingDown(30));
    DirectionalLight sun;
    sun.direction = {1, -1, 0};
    sun.shadowStrength = 1.0f;
    R().SetLight(sun);
    Material paint;
    paint.color = Color(0.9f, 0.9f, 0.9f);
    // The caster spans x -7.5 to -4.5 and heights 5.5 to 6.5. At the slab's top, height 0.4, that
    // shades x -2.4 to 1.6, and z -1.5 to 1.5. The whole slab at the origin lies within, all its
    // top corners included, so shadows taken at the vertices darken the face evenly. The slab at z
    // 6 stays lit.
    R().Submit(cube_, paint, Mat4::Translation({-6, 6, 0}) * Mat4::Scaling({3, 1, 3}));  // shades x 0, z 0
    R().Submit(small, paint, Mat4::Translation({0, 0.2f, 0}));
    R().Submit(small, paint, Mat4::Translation({0, 0.2f, 6}));
    Draw();
    const Rgba shaded = At(Screen({0, 0.4f, 0})), open = At(Screen({0, 0.4f, 6}));
    EXPECT_LT(shaded.Sum(), open.Sum() - 150) << shaded << " vs " << open;
}

TEST_P(GlRender, ShadowSoftnessWidensThePenumbra) {
    // A coarse shadow map makes the filter's reach (in texels) easy to see.
    auto coarse = CreateGlRenderer({128, 0});
    ASSERT_TRUE(coarse);
    const MeshHandle cube = coarse->CreateMesh(mesh::Box({1, 1, 1}));
    const MeshHandle plane = coarse->CreateMesh(mesh::Plane({1, 1}));
    const Camera camera = LookingDown(12);
    // Counts the pixels that are neither shaded nor lit, with 25 as a margin at both ends so that
    // small noise is not counted. The fully shaded and fully lit values are measured in the same
    // frame, so the count does not depend on the light's strength.
    auto penumbraPixels = [&](float softness) {
        coarse->BeginFrame(kSize, kSize);
        coarse->AddCamera(camera);
        DirectionalLight sun;
        sun.direction = {1, -1, 0};
        sun.shadowStrength = 1.0f;
        sun.shadowSoftness = softness;
        sun.shadowDistance = 14;
        coarse->SetLight(sun);
        Material ground;
        ground.castShadows = false;
        Material paint;
        coarse->Submit(plane, ground, Mat4::Scaling({20, 1, 20}));
        coarse->Submit(cube, paint, Mat4::Translation({0, 1.5f, 0}));
        coarse->EndFrame();
        EXPECT_TRUE(coarse->ReadPixels(pixels_, width_, height_));
        const int dark = At(Screen({1.6f, 0, 0})).Sum(), lit = At(Screen({-2.5f, 0, 0})).Sum();
        int between = 0;
        // Starts inside the shadow and runs to the right edge of the frame, so it crosses the
        // shadow's far border at x 2.5 and no other.
        for (int x = int(Screen({1.6f, 0, 0}).x); x < kSize; ++x) {
            const int v = At(x, int(Screen({0, 0, 0}).y)).Sum();
            between += v > dark + 25 && v < lit - 25;
        }
        return between;
    };
    // Has to come before the first call of the lambda, which finds its probe points through Screen
    // and so through camera_.
    camera_ = camera;
    const int hard = penumbraPixels(0), soft = penumbraPixels(3);
    EXPECT_GE(soft, hard + 3) << "soft " << soft << " hard " << hard;
}

TEST_P(GlRender, LinearFogFadesTowardTheFarPlane) {
    Camera c;
    c.position = {0, 2, -2};
    c.rotation = Quat::Euler(20, 0, 0);
    c.farClip = 200;
    Begin(c);
    Environment env;
    // Fog starts at distance 5 and is complete at 25. The share of the ground's own colour is (25
    // - distance) / 20, so at distance 15 the two mix half and half.
    env.fog = {true, Color(1, 0, 1), 5, 25};
    R().SetEnvironment(env);
    const Material ground = Flat(Color(0, 0.5f, 0));
    R().Submit(plane_, ground, Mat4::Scaling({60, 1, 200}));
    Draw();
    // The first point is about 4.5 from the eye, before the fog begins, and the last is past 40,
    // where just fog colour is left. The clamp covers both ends; the two between test the slope.
    for (float z : {2.0f, 10.0f, 18.0f, 40.0f}) {
        // The ground point seen at the centre of the pixel that shows (0, 0, z).
        const Vec3 s = Screen({0, 0, z});
        // A pixel is shaded at its centre, and at this flat angle half a pixel moves the ground
        // point noticeably. The expected fog is therefore worked out for the centre's ray and not
        // for the point first chosen.
        const Ray ray = c.ScreenPointToRay({std::floor(s.x) + 0.5f, std::floor(s.y) + 0.5f}, kSize, kSize);
        const float f = Clamp01((25 - Distance(ray.At(RayPlaneY(ray, 0)), c.position)) / 20);
        EXPECT_TRUE(Near(At(s), Lerp(Color(1, 0, 1), Color(0, 0.5f, 0), f), 3)) << "z " << z;
    }
}

// Orthographic from above, so depth does not shift anything sideways: what is seen at a ground
// point is directly under it. The hole has radius 2 about the origin and its ring reaches from 2
// to 2.5.
TEST_P(GlRender, TheHoleOpensTheGroundAndShowsWhatFallsIn) {
    Camera c = LookingDown(12);
    c.orthographic = true;
    c.orthographicSize = 5;
    Begin(c);
    HoleDesc hole;
    hole.enabled = true;
    hole.center = {0, 0, 0};
    hole.radius = 2;
    hole.depth = 4;
    // The walls are almost black, so the opening can be told from the pale ground by its sum
    // alone.
    hole.wallTop = hole.wallBottom = Color(0.02f, 0.02f, 0.03f);
    hole.ringColor = Color(0, 0.8f, 1);
    hole.ringWidth = 0.5f;
    hole.fill = 0.25f;
    R().SetHole(hole);
    Material ground = Flat(Color(0.9f, 0.85f, 0.6f));
    // The ground opts in to being cut. The boxes do not, and the one inside the hole must stay
    // visible.
    ground.cutByHole = true;
    const Material red = Flat(Color(1, 0, 0));
    R().Submit(plane_, ground, Mat4::Scaling({30, 1, 30}));
    // Its top is at y -0.5, below the ground, and its farthest corner is about 1.6 from the
    // centre, within the radius of 2. It can be seen solely because the ground above it is cut
    // away.
    R().Submit(cube_, red, Mat4::Translation({-1, -1, 0}));  // falling in
    R().Submit(cube_, red, Mat4::Translation({4, -1, 0}));   // under the ground: hidden
    Draw();
    // About 1.27 from the centre, so inside the hole, and clear of the box, which ends at x -0.5.
    EXPECT_LT(At(Screen({0.9f, 0, 0.9f})).Sum(), 40) << "the opening is dark";
    const Rgba falling = At(Screen({-1, 0, 0}));
    EXPECT_GT(falling.r, falling.g + 60) << "the box inside shows through: " << falling;
    EXPECT_TRUE(Near(At(Screen({4, 0, 0})), ground.color, 3)) << "the ground hides what is under it";
    EXPECT_TRUE(Near(At(Screen({4, 0, 3})), ground.color, 3));
    // The ring's fill sweeps from +Z toward +X: the first quarter is lit, the rest dim.
    const float mid = 2.25f * 0.7071f;
    // 2.25 is the middle of the ring's width and 0.7071 turns it to the diagonal. (+, +) is
    // halfway through the lit first quarter; (-, -) lies opposite, in the part that a fill of 0.25
    // does not reach.
    const Rgba filled = At(Screen({mid, 0, mid})), empty = At(Screen({-mid, 0, -mid}));
    EXPECT_GT(filled.b, empty.b + 60) << filled << " vs " << empty;
    EXPECT_GT(empty.b, filled.r) << "the unfilled ring still shows in its colour";
}

TEST_P(GlRender, TransparentItemsBlendBackToFront) {
    Camera c = LookingDown();
    c.orthographic = true;
    Begin(c);
    Material nearRed = Flat(Color(1, 0, 0, 0.5f));
    nearRed.blend = BlendMode::Transparent;
    Material farBlue = Flat(Color(0, 0, 1, 0.5f));
    farBlue.blend = BlendMode::Transparent;
    const Material green = Flat(Color(0, 1, 0));
    // The nearer plane is submitted first on purpose. Drawn far to near, black takes half blue,
    // (0, 0, 0.5), then half red, giving (0.5, 0, 0.25). In submission order red and blue would
    // change places as (0.25, 0, 0.5).
    R().Submit(plane_, nearRed, Mat4::TRS({0, 2, 0}, {}, {8, 1, 8}));  // submitted first
    R().Submit(plane_, farBlue, Mat4::TRS({2, 1, 0}, {}, {8, 1, 8}));
    // Sits where the red plane reaches, x -4 to 4, and the blue one, x -2 to 6, does not. Its
    // probe therefore shows one blend over an opaque item.
    R().Submit(cube_, green, Mat4::Translation({-3, 0, 3}));
    Draw();
    EXPECT_TRUE(Near(At(Screen({1, 0, 0})), Color(0.5f, 0, 0.25f), 3)) << "red over blue over black";
    EXPECT_TRUE(Near(At(Screen({-3, 0, 3})), Color(0.5f, 0.5f, 0), 3)) << "red over the opaque box";
}

// Changes one material between frames and expects both cubes to follow, so a renderer may not hold
// on to values it took from a material in an earlier frame.
TEST_P(GlRender, SharedMaterialsChangeEveryUserAndDissolveHidesThem) {
    Material shared = Flat(Color(1, 0, 0));
    const Vec3 a{-2, 0, 0}, b{2, 0, 0};
    // Submits the same two cubes each time; between calls just the shared material is altered.
    auto frame = [&] {
        Begin(LookingDown());
        R().Submit(cube_, shared, Mat4::Translation(a));
        R().Submit(cube_, shared, Mat4::Translation(b));
        Draw();
    };
    frame();
    EXPECT_TRUE(Near(At(Screen(a)), Color(1, 0, 0)));
    shared.color = Color(0, 0, 1);
    frame();
    EXPECT_TRUE(Near(At(Screen(a)), Color(0, 0, 1)));
    EXPECT_TRUE(Near(At(Screen(b)), Color(0, 0, 1)));

    shared.SetFloat(Material::kDissolveValue, 1.0f);
    frame();
    // Fully dissolved items leave the black background, though they are still submitted.
    EXPECT_TRUE(Near(At(Screen(a)), Color::Black(), 1));
    EXPECT_TRUE(Near(At(Screen(b)), Color::Black(), 1));

    // Half dissolved: some of the top face is gone, some is left.
    shared.SetFloat(Material::kDissolveValue, 0.5f);
    frame();
    // Aims at the middle of the cube's top face, so the 7 by 7 block round it stays on that face
    // and a dark pixel means a dissolved one.
    const Vec3 s = Screen({2, 0.5f, 0});
    int kept = 0, total = 0;
    for (int y = -3; y <= 3; ++y)
        for (int x = -3; x <= 3; ++x, ++total) kept += At(int(s.x) + x, int(s.y) + y).Sum() > 100;
    // Of 49 samples between 5 and 43 must remain. The wide band allows for any dissolve pattern
    // and rules out both a whole face and an empty one.
    EXPECT_GT(kept, total / 10);
    EXPECT_LT(kept, total * 9 / 10);
}

TEST_P(GlRender, GradientPropertiesColourAlongTheMesh) {
    Material m = Flat(Color::White());
    m.SetColor(Material::kColorA, Color(1, 0, 0));
    m.SetColor(Material::kColorB, Color(0, 0, 1));
    Camera c = LookingDown();
    c.orthographic = true;
    Begin(c);
    // Scaled by 8, the plane spans z 4 to -4, so uv.y at a point is (4 - z) / 8: 0.0625 at z 3.5
    // and 0.5 at the centre.
    R().Submit(plane_, m, Mat4::Scaling({8, 1, 8}));
    Draw();
    // The plane's uv.y runs from 0 at +Z to 1 at -Z.
    EXPECT_TRUE(Near(At(Screen({0, 0, 3.5f})), Lerp(Color(1, 0, 0), Color(0, 0, 1), 0.0625f), 5));
    EXPECT_TRUE(Near(At(Screen({0, 0, 0})), Lerp(Color(1, 0, 0), Color(0, 0, 1), 0.5f), 5));
}

TEST_P(GlRender, WorldToScreenFindsAKnownPoint) {
    Camera c;
    c.position = {3, 9, -7};
    c.rotation = Quat::Euler(50, -15, 0);
    c.background = Color::Black();
    Begin(c);
    // Built from the camera's own axes, so the expected side of the screen is known without a
    // projection: right gives a larger x, and down a larger y, as screen y grows downward.
    const Vec3 target = c.position + c.Forward() * 11 + c.Right() * 2.5f - c.Up() * 1.5f;
    const Material yellow = Flat(Color(1, 1, 0));
    R().Submit(cube_, yellow, Mat4::TRS(target, {}, {0.4f, 0.4f, 0.4f}));
    Draw();
    const Vec3 s = Screen(target);
    ASSERT_GT(s.z, 0);
    EXPECT_GT(s.x, 64);  // right and down of the centre, as placed
    EXPECT_GT(s.y, 64);
    EXPECT_TRUE(Near(At(s), Color(1, 1, 0), 1));
    // Black 15 pixels to the left shows that the yellow pixel belongs to a small box in the right
    // place and not to a large patch.
    EXPECT_TRUE(Near(At(int(s.x) - 15, int(s.y)), Color::Black(), 1));
}

// A blue box wider than the view fills the frame first, so each probe of the canvas also tells
// what lies beneath it.
TEST_P(GlRender, CanvasDrawsOverTheSceneInSubmissionOrder) {
    Begin(LookingDown());
    const Material blue = Flat(Color(0, 0, 1));
    R().Submit(cube_, blue, Mat4::Scaling({30, 1, 30}));
    Canvas2D& ui = R().Canvas();
    Quad2D red;
    red.rect = {10, 10, 60, 60};
    red.color = Color(1, 0, 0);
    // Copies of the red quad, then moved and recoloured. Green covers 40 to 100 and red 10 to 70,
    // so (50, 50) lies in both and shows the later one.
    Quad2D green = red;
    green.rect = {40, 40, 60, 60};
    green.color = Color(0, 1, 0);
    ui.DrawQuad(red);
    ui.DrawQuad(green);
    Quad2D half = red;
    half.rect = {100, 100, 20, 20};
    half.color = Color(1, 1, 1, 0.5f);
    ui.DrawQuad(half);
    Quad2D grey = red;
    grey.rect = {100, 10, 20, 20};
    // Turns red into its luminance weight, 0.299, in all three channels.
    grey.grayscale = true;
    ui.DrawQuad(grey);
    Draw();
    EXPECT_TRUE(Near(At(20, 20), Color(1, 0, 0), 1));
    EXPECT_TRUE(Near(At(50, 50), Color(0, 1, 0), 1)) << "later quads cover earlier ones";
    // Half white over blue gives (0.5, 0.5, 1).
    EXPECT_TRUE(Near(At(110, 110), Color(0.5f, 0.5f, 1), 2)) << "alpha blends over the 3D scene";
    EXPECT_TRUE(Near(At(110, 20), Color(0.299f, 0.299f, 0.299f), 2)) << "grey-scale";
    EXPECT_TRUE(Near(At(5, 120), Color(0, 0, 1), 1));
}

TEST_P(GlRender, ScissorsAndStencilMasksClipTheCanvas) {
    Begin(LookingDown());
    // Alpha texture, left half clear and right half opaque.
    std::vector<uint8_t> alpha(16 * 16);
    // Rows are 16 bytes, one per pixel, and the columns from 8 on are opaque. Stretched over x 64
    // to 128, the mask lets through what lies from x 96 on.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) alpha[y * 16 + x] = x < 8 ? 0 : 255;
    const TextureHandle half = R().CreateTexture({16, 16, TextureFormat::Alpha8, false}, alpha.data());
    Canvas2D& ui = R().Canvas();
    Quad2D white;
    white.color = Color::White();
    white.rect = {0, 0, 64, 64};
    // Cuts the 64-pixel quad to x and y 16 to 48. The probes at (8, 8) and (56, 30) are inside the
    // quad but outside this box.
    ui.PushScissor({16, 16, 32, 32});
    ui.DrawQuad(white);
    ui.PopScissor();
    Quad2D mask;
    mask.rect = {64, 64, 64, 64};
    mask.texture = half;
    ui.PushStencilMask(mask);
    white.rect = {64, 64, 64, 64};
    white.color = Color(0, 1, 0);
    ui.DrawQuad(white);
    ui.PopStencilMask();
    white.rect = {64, 0, 64, 32};
    white.color = Color(1, 0, 0);
    ui.DrawQuad(white);  // after the pop: unmasked
    Draw();
    EXPECT_TRUE(Near(At(30, 30), Color::White(), 1));
    EXPECT_TRUE(Near(At(8, 8), Color::Black(), 1)) << "outside the scissor";
    EXPECT_TRUE(Near(At(56, 30), Color::Black(), 1));
    EXPECT_TRUE(Near(At(120, 100), Color(0, 1, 0), 1)) << "inside the mask";
    EXPECT_TRUE(Near(At(72, 100), Color::Black(), 1)) << "masked out";
    EXPECT_TRUE(Near(At(70, 10), Color(1, 0, 0), 1));
}

TEST_P(GlRender, TexturesUploadAndUpdateSubRectangles) {
    // Four texels, left to right and then down: red, green, blue, white. The update below replaces
    // the last one, at (1, 1), with yellow.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureDesc desc{2, 2, TextureFormat::Rgba8, false};
    const TextureHandle t = R().CreateTexture(desc, pixels);
    ASSERT_TRUE(t.Valid());
    const uint8_t yellow[] = {255, 255, 0, 255};
    ASSERT_TRUE(R().UpdateTexture(t, 1, 1, 1, 1, yellow));
    Begin(LookingDown());
    Quad2D q;
    // Each texel fills 64 by 64 pixels, and the probes at 32 and 96 are the middles of those
    // blocks, away from the borders.
    q.rect = {0, 0, 128, 128};
    q.texture = t;
    R().Canvas().DrawQuad(q);
    Draw();
    EXPECT_TRUE(Near(At(32, 32), Color(1, 0, 0), 1)) << "first row is the top";
    EXPECT_TRUE(Near(At(96, 32), Color(0, 1, 0), 1));
    EXPECT_TRUE(Near(At(32, 96), Color(0, 0, 1), 1));
    EXPECT_TRUE(Near(At(96, 96), Color(1, 1, 0), 1)) << "the updated texel";
}

TEST_P(GlRender, ScreenshotsRoundTripThroughPng) {
    Begin(LookingDown());
    Quad2D q;
    q.rect = {0, 0, 64, 128};
    q.color = Color(0.2f, 0.6f, 1.0f);
    R().Canvas().DrawQuad(q);
    Draw();
    // The process id keeps runs that go on at the same time, such as the two API variants started
    // by a parallel runner, from writing to one file.
    const std::string path = (std::filesystem::temp_directory_path() / ("sinkhole_render_shot_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(WritePng(path, width_, height_, pixels_));
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPng(path, w, h, back));
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    EXPECT_EQ(back, pixels_);
    std::remove(path.c_str());

    // Starts after the good round trip, so exactly the three failures below are counted: a buffer
    // of 10 bytes where 4 by 4 needs 64, and a write and a read in a directory that does not
    // exist.
    LogCapture log;
    EXPECT_FALSE(WritePng(path, 4, 4, std::vector<uint8_t>(10)));
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 1, 1, std::vector<uint8_t>(4)));
    EXPECT_FALSE(ReadPng("/nonexistent-dir/x.png", w, h, back));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_P(GlRender, SkyGradientFollowsTheViewDirection) {
    Environment env;
    env.sky = {Color(0, 0, 1), Color(1, 1, 1), Color(0, 1, 0)};
    struct Case {
        float pitch;
        Color want;
    };
    // A negative pitch looks up and a positive one down, as in LookingDown, so -90 must show the
    // top colour and 90 the bottom one.
    const Case cases[] = {{-90, env.sky.top}, {0, env.sky.horizon}, {90, env.sky.bottom}};
    for (const Case& c : cases) {
        Camera cam;
        cam.rotation = Quat::Euler(c.pitch, 0, 0);
        // Over a wide view the gradient would change across the frame; at two degrees the centre
        // pixel is close to the pure colour of its direction.
        cam.fieldOfView = 2;  // a narrow view: one direction
        cam.clear = ClearMode::Sky;
        Begin(cam);
        R().SetEnvironment(env);
        Draw();
        EXPECT_TRUE(Near(At(64, 64), c.want, 3)) << "pitch " << c.pitch;
    }
}

// Replaces the content of one dynamic mesh by something much larger and then by something small.
// The first step tests that its buffers grow, the second that no boxes of the longer row are still
// drawn.
TEST_P(GlRender, DynamicMeshesGrowAndShrinkAcrossUpdates) {
    Camera c = LookingDown();
    c.orthographic = true;
    const Material white = Flat(Color::White());
    const MeshHandle dyn = R().CreateMesh(mesh::Box({1, 1, 1}), MeshUsage::Dynamic);
    ASSERT_TRUE(dyn.Valid());
    // Many more vertices than the buffer first held: a row of boxes.
    std::vector<MeshData> boxes(12, mesh::Box({0.5f, 0.5f, 0.5f}));
    std::vector<mesh::MeshPart> parts;
    for (int i = 0; i < 12; ++i)
        parts.push_back({&boxes[i], Mat4::Translation({(i - 6) * 0.8f, 0, 0}), Color::White()});
    // Twelve boxes at x (i - 6) * 0.8, so from -4.8 to 4.0. Number 6 is at the centre and number 7
    // at 0.8, which are the places probed below.
    const MeshData row = mesh::Merge(parts);
    // The cast gives both pointers one type, which the braced list needs: row is const and the
    // elements of boxes are not. The order matters too, growing first and shrinking after.
    for (const MeshData* data : {&row, static_cast<const MeshData*>(&boxes[0])}) {
        ASSERT_TRUE(R().UpdateMesh(dyn, *data));
        Begin(c);
        R().Submit(dyn, white, Mat4::Identity());
        Draw();
        const bool isRow = data == &row;
        EXPECT_TRUE(Near(At(Screen({-4.8f, 0, 0})), isRow ? Color::White() : Color::Black(), 1));
        EXPECT_TRUE(Near(At(Screen({0, 0, 0})), Color::White(), 1)) << "both have a box at the centre";
        EXPECT_TRUE(Near(At(Screen({0.8f, 0, 0})), isRow ? Color::White() : Color::Black(), 1));
    }
}

TEST_P(GlRender, AdditiveMaterialsAddLight) {
    Camera c = LookingDown();
    c.orthographic = true;
    c.background = Color(0.2f, 0.2f, 0.2f);
    Begin(c);
    // Added to the background channel by channel: 0.2 + 0.5, 0.2 + 0.25 and 0.2 + 0. Blending by
    // alpha 1 would have replaced the background instead.
    Material glow = Flat(Color(0.5f, 0.25f, 0, 1));
    glow.blend = BlendMode::Additive;
    R().Submit(plane_, glow, Mat4::Scaling({4, 1, 4}));
    Draw();
    EXPECT_TRUE(Near(At(64, 64), Color(0.7f, 0.45f, 0.2f), 2));
}

TEST_P(GlRender, PresentsTheFrameUprightInTheWindowsGameArea) {
    LogCapture log;
    // A blue frame with a red top-left quarter, shown in a half-as-wide game area: bars left
    // and right, the frame scaled into the middle.
    Camera c = LookingDown();
    c.background = Color(0, 0, 1);
    Begin(c);
    Quad2D red;
    red.rect = {0, 0, kSize / 2.0f, kSize / 2.0f};
    red.color = Color(1, 0, 0);
    R().Canvas().DrawQuad(red);
    Draw();
    const int w = window_->DrawableWidth(), h = window_->DrawableHeight();
    // Half as wide as high: a drawable of 64 by 64 gives an area 32 wide with a bar of 16 on each
    // side. The size is asked from the window, since the drawable can differ from the size
    // requested.
    const PixelRect area = FitLetterBox(w, h, 0.5f);
    ASSERT_GT(area.x, 2) << "the window leaves bars";
    R().Present(w, h, {float(area.x), float(area.y), float(area.width), float(area.height)});
    std::vector<uint8_t> shown(size_t(w) * h * 4);
    // Framebuffer 0 is the window itself. It is read before SwapBuffers, because the back buffer's
    // content is undefined after a swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are packed without padding, to match the w * 4 stride used to find a pixel.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    // GL returns rows from the bottom up, so the row is turned round here and the probes can count
    // y downward as the canvas does.
    auto window = [&](int x, int yDown) {
        const uint8_t* p = &shown[(size_t(h - 1 - yDown) * w + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // Probes stay two pixels inside the area, so filtering at its border with the black bars does
    // not reach them.
    const int left = area.x + 2, right = area.x + area.width - 3;
    const int top = area.y + 2, bottom = area.y + area.height - 3;
    EXPECT_TRUE(Near(window(1, h / 2), Color::Black(), 1)) << "left bar";
    EXPECT_TRUE(Near(window(w - 2, h / 2), Color::Black(), 1)) << "right bar";
    EXPECT_TRUE(Near(window(left, top), Color(1, 0, 0), 1)) << "the frame's top left is at the top left";
    EXPECT_TRUE(Near(window(right, top), Color(0, 0, 1), 1));
    EXPECT_TRUE(Near(window(left, bottom), Color(0, 0, 1), 1));
    EXPECT_TRUE(Near(window(right, bottom), Color(0, 0, 1), 1));
    window_->SwapBuffers();
    Begin(LookingDown());
    Draw();  // the next frame still works after showing one
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), Color::Black(), 1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
}

// Runs every test of the suite once for each API, with the API in the test's name. Where a context
// cannot be made, that half is skipped by the fixture.
INSTANTIATE_TEST_SUITE_P(Api, GlRender, ::testing::Values(GlApi::Desktop33, GlApi::Gles30), ApiName);

// Both sides shrink by the square root of budget over pixels. For 540 by 1170, 631800 pixels, and
// a budget of 360000 that is about 0.755, giving 407.6 and 883.2, rounded to 408 and 883. Rounding
// can end slightly over: 408 * 883 is 360264. A budget of zero or less means no limit, and each
// side of a real frame stays at least 1.
TEST(ScenePixels, AFrameOverTheBudgetKeepsItsShapeWithinIt) {
    struct Case {
        int width, height, budget;
        PixelSize want;
    } cases[] = {
        {540, 1170, 0, {540, 1170}},        // no limit
        {540, 1170, -5, {540, 1170}},       // nonsense is no limit
        {540, 1170, 631800, {540, 1170}},   // exactly the budget
        {540, 1170, 360000, {408, 883}},    // the phone frame on a CPU rasteriser
        {1170, 540, 360000, {883, 408}},    // turned
        {128, 128, 64 * 64, {64, 64}},
        {540, 1170, 1, {1, 1}},             // never below a pixel
        {0, 0, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        const PixelSize got = ScenePixels(c.width, c.height, c.budget);
        EXPECT_EQ(got, c.want) << c.width << "x" << c.height << " within " << c.budget << " gave " << got.width
                               << "x" << got.height;
        EXPECT_LE(double(got.width) * got.height, std::max(double(c.budget), double(c.width) * c.height) + 1000);
    }
}

// The scene at a quarter of the frame's pixels: the cameras draw into half-size viewports,
// scaled up with filtering, while the canvas keeps the frame's own pixels.
class GlScaledScene : public GlRender {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, which creates the renderer from settings_. The budget
        // is 4096 pixels, so a 128 by 128 frame has its scene drawn at 64 by 64.
        settings_.scenePixelBudget = kSize * kSize / 4;
        GlRender::SetUp();
    }
};

TEST_P(GlScaledScene, CamerasDrawSmallerAndScaleUpUnderASharpCanvas) {
    LogCapture log;
    Camera left = LookingDown();
    left.viewport = {0, 0, 0.5f, 1};
    left.background = Color(1, 0, 0);
    Camera right = LookingDown();
    right.viewport = {0.5f, 0, 0.5f, 1};
    right.background = Color(0, 1, 0);
    R().BeginFrame(kSize, kSize);
    R().AddCamera(left);
    R().AddCamera(right);
    // Two cameras are added by hand here, so the one that Screen should project through is chosen
    // explicitly.
    camera_ = right;
    const Material blue = Flat(Color(0, 0, 1));
    R().Submit(cube_, blue, Mat4::Translation({1, 0, 3}) * Mat4::Scaling({2, 1, 2}));
    Quad2D white;
    white.rect = {10, 10, 20, 20};
    R().Canvas().DrawQuad(white);
    Draw();
    // Reading back gives the full frame and not the smaller target the scene was drawn to.
    ASSERT_EQ(width_, kSize);
    ASSERT_EQ(height_, kSize);
    EXPECT_TRUE(Near(At(10, 64), Color(1, 0, 0), 1));
    EXPECT_TRUE(Near(At(118, 64), Color(0, 1, 0), 1));
    // Where the two viewports meet, the filtered scale-up mixes them over a pixel each side.
    const Rgba seam = At(63, 64);
    // One scene pixel covers two frame pixels, so the centre of pixel 63 lies a quarter of the way
    // from the last red texel to the first green one. Linear filtering gives about 191 red and 64
    // green; without it this pixel would be pure red.
    EXPECT_GT(seam.r, 140) << seam;
    EXPECT_LT(seam.r, 235) << seam;
    EXPECT_GT(seam.g, 20) << seam;
    EXPECT_LT(seam.g, 115) << seam;
    // The item lands where the camera puts it in the frame's pixels.
    const Vec3 item = Screen({1, 0.5f, 3});
    // Past the middle of the frame, so the probe is in the right viewport and in full-frame
    // pixels.
    EXPECT_GT(item.x, 70);
    EXPECT_TRUE(Near(At(item), Color(0, 0, 1), 1)) << "the right camera's item at " << item.x << ", " << item.y;
    // The canvas is drawn at the frame's size: its edges fall on whole frame pixels.
    EXPECT_TRUE(Near(At(10, 20), Color(1, 1, 1), 1));
    // The quad covers x 10 to 29. Had the canvas been scaled up with the scene, filtering would
    // have mixed white and red at 9 and 10.
    EXPECT_TRUE(Near(At(9, 20), Color(1, 0, 0), 1));
    EXPECT_TRUE(Near(At(29, 20), Color(1, 1, 1), 1));
    EXPECT_TRUE(Near(At(30, 20), Color(1, 0, 0), 1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
}

// A frame whose scene is the last one's shows the scaled target again (a start screen over a
// level at rest); any change that alters the scene's pixels draws it, and the canvas is
// always drawn anew.
TEST_P(GlScaledScene, AStillSceneIsShownAgainAndEveryChangeToItIsDrawn) {
    const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    const TextureHandle paint = R().CreateTexture({1, 1, TextureFormat::Rgba8, false}, red);
    ASSERT_TRUE(paint.Valid());
    const MeshHandle slab = R().CreateMesh(mesh::Box({2, 1, 2}));
    Material flat = Flat(Color::White());
    flat.texture = paint;
    // Equal to the first material in everything but its address at the start; it stays white when
    // the first is turned grey, which is how the swap shows in the probe.
    Material other = Flat(Color::White());
    other.texture = paint;
    // All that a frame is drawn from, kept in one place. The material is held by pointer, so a
    // test step can edit it in place or point the scene at another.
    struct Scene {
        Camera camera = LookingDown();
        Vec3 at{0, 0, 0};
        MeshHandle mesh;
        const Material* material = nullptr;
        HoleDesc hole;
        Color quad = Color(1, 1, 1);
    };
    Scene scene;
    scene.mesh = slab;
    scene.material = &flat;
    auto draw = [&](const Scene& s) {
        Begin(s.camera);
        R().SetHole(s.hole);
        R().Submit(s.mesh, *s.material, Mat4::Translation(s.at));
        Quad2D q;
        q.rect = {2, 2, 6, 6};
        q.color = s.quad;
        R().Canvas().DrawQuad(q);
        Draw();
    };
    draw(scene);
    // The first frame has no earlier one to show again.
    ASSERT_FALSE(R().Stats().sceneReused);

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool reused;
        Vec3 probe;  // world point whose colour is checked
        Color want;
    };
    // The steps build on each other: each changes the scene the one before left, and a step must
    // alter one thing, so their order cannot be shuffled. The texture is green from its rewrite
    // on, which is why later colours expect green.
    const Case cases[] = {
        {"nothing", [] {}, true, {0, 0.5f, 0}, Color(1, 0, 0)},
        {"the canvas alone", [&] { scene.quad = Color(0, 0, 1); }, true, {0, 0.5f, 0}, Color(1, 0, 0)},
        {"the item moved", [&] { scene.at = {3, 0, 0}; }, false, {3, 0.5f, 0}, Color(1, 0, 0)},
        {"its texture rewritten", [&] { ASSERT_TRUE(R().UpdateTexture(paint, 0, 0, 1, 1, green)); }, false,
         {3, 0.5f, 0}, Color(0, 1, 0)},
        {"its material's colour, in place", [&] { flat.color = Color(0.5f, 0.5f, 0.5f); }, false, {3, 0.5f, 0},
         Color(0, 0.5f, 0)},
        {"another material", [&] { scene.material = &other; }, false, {3, 0.5f, 0}, Color(0, 1, 0)},
        {"its mesh rewritten", [&] { ASSERT_TRUE(R().UpdateMesh(slab, mesh::Box({6, 1, 2}))); }, false,
         {4.6f, 0.5f, 0}, Color(0, 1, 0)},
        {"the camera's background", [&] { scene.camera.background = Color(1, 1, 0); }, false, {-5, 0, 5},
         Color(1, 1, 0)},
        {"the hole", [&] { scene.hole.enabled = true; }, false, {-5, 0, 5}, Color(1, 1, 0)},
        {"nothing again", [] {}, true, {-5, 0, 5}, Color(1, 1, 0)},
    };
    for (const Case& c : cases) {
        // Names the step in any failure, as all of them share the checks below.
        SCOPED_TRACE(c.change);
        c.apply();
        draw(scene);
        EXPECT_EQ(R().Stats().sceneReused, c.reused);
        // The flag alone could be right while an old picture is shown, so the colour is probed as
        // well. The widened mesh, for example, covers x 0 to 6 after its update where it covered 2
        // to 4, and is probed at 4.6.
        EXPECT_TRUE(Near(At(Screen(c.probe)), c.want, 2));
        EXPECT_TRUE(Near(At(4, 4), scene.quad, 1)) << "the canvas is drawn every frame";
    }
}

// Draws one frame twice, first offscreen and then with a window output set, and requires equal
// colours. After that it reads the window itself to check the placing and the bars.
TEST_P(GlScaledScene, DrawsStraightIntoTheWindowTheFrameItDrawsOffscreen) {
    LogCapture log;
    const int w = window_->DrawableWidth(), h = window_->DrawableHeight();
    const PixelRect area = FitLetterBox(w, h, 0.5f);
    ASSERT_GT(area.x, 2) << "the window leaves bars";
    // A scene scaled down to a quarter of the game area's pixels, under a canvas with a
    // scissor and a stencil mask.
    auto scaled = CreateGlRenderer({256, 0, area.width * area.height / 4});
    // A local again, so it goes before the fixture closes the window it draws into.
    ASSERT_TRUE(scaled);
    const MeshHandle cube = scaled->CreateMesh(mesh::Box({1, 1, 1}));
    const Material paint = Flat(Color(0.9f, 0.5f, 0.1f));
    auto draw = [&] {
        // The frame has exactly the size of the game area, so a frame pixel and a window pixel
        // correspond one to one and can be compared without tolerance.
        scaled->BeginFrame(area.width, area.height);
        Camera c = LookingDown();
        c.background = Color(0, 0, 1);
        scaled->AddCamera(c);
        scaled->Submit(cube, paint, Mat4::Translation({0.5f, 0, 1}) * Mat4::Scaling({3, 1, 3}));
        Canvas2D& ui = scaled->Canvas();
        Quad2D white;
        white.rect = {2, 2, 20, 20};
        // Meets the quad in x 4 to 14 and y 4 to 22, so the probe at (8, 10) is inside both.
        ui.PushScissor({4, 4, 10, 30});
        ui.DrawQuad(white);
        ui.PopScissor();
        Quad2D mask;
        // The mask covers x 4 to 12 and y 40 to 48 of a quad that reaches x 30. Of the two probes
        // at y 44, x 8 is let through and x 20 shows the blue background.
        mask.rect = {4, 40, 8, 8};
        ui.PushStencilMask(mask);
        white.rect = {0, 36, 30, 20};
        white.color = Color(0, 1, 0);
        ui.DrawQuad(white);
        ui.PopStencilMask();
        scaled->EndFrame();
    };
    // Drops every fourth byte. Alpha is left out of the comparison, so the two targets need to
    // agree in colour alone.
    auto rgb = [](const std::vector<uint8_t>& rgba) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < rgba.size(); i += 4) out.insert(out.end(), rgba.begin() + i, rgba.begin() + i + 3);
        return out;
    };
    draw();
    ASSERT_FALSE(scaled->DrewIntoWindow()) << "no window output set";
    std::vector<uint8_t> offscreen;
    ASSERT_TRUE(scaled->ReadPixels(offscreen, width_, height_));

    // Set between frames: the draw before it went offscreen, and the one after it goes to the
    // window.
    scaled->SetWindowOutput(w, h, {float(area.x), float(area.y), float(area.width), float(area.height)});
    draw();
    ASSERT_TRUE(scaled->DrewIntoWindow());
    std::vector<uint8_t> shown;
    ASSERT_TRUE(scaled->ReadPixels(shown, width_, height_));
    ASSERT_EQ(width_, area.width);
    ASSERT_EQ(height_, area.height);
    EXPECT_TRUE(rgb(shown) == rgb(offscreen)) << "the frame in the window is the frame drawn offscreen";
    // Puts the window's frame where At looks, with width_ and height_ already filled in by
    // ReadPixels.
    pixels_ = shown;
    EXPECT_TRUE(Near(At(8, 10), Color::White(), 1)) << "inside the scissor";
    EXPECT_TRUE(Near(At(8, 44), Color(0, 1, 0), 1)) << "inside the mask";
    EXPECT_TRUE(Near(At(20, 44), Color(0, 0, 1), 1)) << "masked out";

    // The window holds it in the game area, black round it, and Present leaves it as it is.
    scaled->Present(w, h, {float(area.x), float(area.y), float(area.width), float(area.height)});
    std::vector<uint8_t> window(size_t(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    auto windowAt = [&](int x, int yDown) {
        // The same bottom-up row order as in any glReadPixels result, turned to count from the
        // top.
        const uint8_t* p = &window[(size_t(h - 1 - yDown) * w + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(windowAt(1, h / 2), Color::Black(), 1)) << "left bar";
    EXPECT_TRUE(Near(windowAt(w - 2, h / 2), Color::Black(), 1)) << "right bar";
    // Takes in the area's outermost rows and columns, so a shift by one pixel would bring a black
    // bar or a neighbouring column into the comparison.
    for (int y : {0, 10, 44, area.height - 1})
        for (int x : {0, 8, 20, area.width - 1}) {
            const Rgba want = At(x, y), got = windowAt(area.x + x, area.y + y);
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << got << " at " << x << ", " << y;
        }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
}

// The scaled suite needs its own instantiation, as parameters are bound to each suite by name. The
// tests of its base class are not run again by this.
INSTANTIATE_TEST_SUITE_P(Api, GlScaledScene, ::testing::Values(GlApi::Desktop33, GlApi::Gles30), ApiName);

}  // namespace
}  // namespace sh::test
