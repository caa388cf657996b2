// Draws a small lit scene with particles, a trail, a sprite and a world text through the
// scene renderer and the GL renderer on an offscreen context, writes it to a PNG and checks
// pixels where the pieces must be. Skipped when no GL context can be made.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/PngWriter.h"
#include "engine/text/TextSystem.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/LightComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticlePresets.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/SceneRenderer.h"
#include "engine/visual/SpriteRenderer.h"
#include "engine/visual/TextMesh.h"
#include "engine/visual/TrailRenderer.h"

using namespace sh;

namespace {
// At takes the width as an argument but clamps rows with kHeight, so an image passed to it must be
// kHeight rows high.
constexpr int kWidth = 360, kHeight = 640;

// Each call makes a new material. Objects that should share one must keep the returned pointer, as
// the crates do with lilac.
std::shared_ptr<Material> Colored(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

struct Pixel {
    int r, g, b;
};
// Rows are tightly packed at four bytes a pixel, and the screen's y is used as the row without a
// flip. With w = 360, the point (10, 2) starts at byte (2 * 360 + 10) * 4 = 2920. Clamping makes a
// point outside the image read the nearest edge pixel instead of memory beyond the buffer.
Pixel At(const std::vector<uint8_t>& rgba, int w, Vec3 screen) {
    const int x = std::clamp(int(screen.x), 0, w - 1), y = std::clamp(int(screen.y), 0, kHeight - 1);
    const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
}
}  // namespace

TEST(OffscreenScene, ParticlesTrailSpriteAndTextThroughGl) {
    // The last argument 0 keeps a driver already set in the environment. This has to run before
    // the window is created, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.designAspect = float(kWidth) / kHeight;
    config.hidden = true;
    auto window = SdlWindow::Create(config);
    // GTEST_SKIP returns from the test body, so the code below can rely on a window, and after the
    // next check on a renderer.
    if (!window) GTEST_SKIP() << "no offscreen GL window (SDL_VIDEODRIVER=offscreen needs Mesa EGL)";
    auto renderer = CreateGlRenderer();
    if (!renderer) GTEST_SKIP() << "no GL 3.3 / GLES 3.0 context";

    World world;
    WorldScope scope(world);
    SceneRenderer scene(*renderer);
    TextSystem text(FontChain::System());
    scene.SetTextSystem(&text);
    scene.environment().fog.enabled = true;

    GameObject* cam = world.Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 9, -7});
    // From height 9 and z = -7, a view pitched 55 degrees down meets the ground 9 / tan(55) = 6.3
    // further on, near z = -0.7, so the pieces around the origin are in the middle of the picture.
    cam->transform()->SetEulerAngles({55, 0, 0});
    auto* camera = cam->AddComponent<CameraComponent>();
    camera->fieldOfView = 50;
    camera->clearFlags = ClearMode::Sky;
    GameObject* sun = world.Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<LightComponent>();

    auto ground = world.Create("Ground")->AddComponent<MeshRenderer>();
    ground->SetMesh(std::make_shared<MeshData>(mesh::Plane({30, 30})));
    ground->SetSharedMaterial(Colored(Color::Hex(0xA8E6CF)));
    auto crate = std::make_shared<MeshData>(mesh::RoundedBox({1, 1, 1}, 0.12f));
    auto lilac = Colored(Color::Hex(0x9A7BD1));
    for (int i = 0; i < 3; ++i) {
        GameObject* c = world.Create("Crate");
        // The crates stand at x = -3, 0 and 3, behind the trail as the camera sees them.
        c->transform()->SetPosition({-3.0f + 3.0f * i, 0.5f, 4});
        auto* r = c->AddComponent<MeshRenderer>();
        r->SetMesh(crate);
        r->SetSharedMaterial(lilac);
    }

    // A red trail drawn along x at z = 0, ending at the origin.
    GameObject* runner = world.Create("Runner");
    runner->transform()->SetPosition({-4, 0.3f, 0});
    auto* trail = runner->AddComponent<TrailRenderer>();
    // The whole run lasts 40 / 60 = 0.67 seconds, so with 2 seconds of trail time no part of the
    // path has expired when the pixels are read.
    trail->SetTrailTime(2);
    trail->startWidth = 0.6f;
    trail->endWidth = 0.1f;
    trail->color = ColorGradient::Between(Color(1, 0.15f, 0.15f, 1), Color(1, 0.6f, 0.2f, 0.2f));

    ParticleSettings confetti = particles::Confetti();
    // Fixed seeds keep the particles in the same places on each run, so they cannot drift over a
    // checked pixel by chance.
    confetti.seed = 11;
    GameObject* fx = world.Create("Confetti");
    fx->transform()->SetPosition({2.5f, 0.2f, 1});
    fx->AddComponent<ParticleSystem>(confetti);
    ParticleSettings puff = particles::Puff(Color(1, 1, 1, 0.9f));
    puff.seed = 5;
    puff.looping = true;
    // Both bursts fall inside the 0.67 seconds that are simulated.
    puff.bursts = {{0.0f, 14}, {0.4f, 14}};
    GameObject* smoke = world.Create("Puff");
    smoke->transform()->SetPosition({-2.5f, 1.0f, 2});
    smoke->AddComponent<ParticleSystem>(puff);

    // A plain blue sprite and a "+12" label above the origin.
    GameObject* badge = world.Create("Badge");
    badge->transform()->SetPosition({-1.5f, 0.8f, -3});
    auto* sprite = badge->AddComponent<SpriteRenderer>();
    sprite->color = Color::Hex(0x3C7BFF);
    sprite->size = {1.2f, 1.2f};
    GameObject* label = world.Create("Power");
    label->transform()->SetPosition({0, 2.2f, 1});
    auto* power = label->AddComponent<TextMesh>();
    power->SetText("+12");
    power->characterSize = 0.012f;
    power->color = Color::Hex(0xFFD23F);

    // The runner moves 0.1 a frame, so 40 frames take it from x = -4 to 0. The clock is advanced
    // and synced first, and the move comes before the updates, so components see this frame's time
    // and position.
    for (int f = 0; f < 40; ++f) {
        world.clock().Advance(1 / 60.0);
        world.SyncFrameTime();
        runner->transform()->Translate({4.0f / 40, 0, 0});
        world.RunUpdate();
        world.RunLateUpdate();
        scene.Render(world, kWidth, kHeight);
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // These are assertions because the lookups below index the buffer by its width.
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    ASSERT_EQ(w, kWidth);
    const std::string out = std::string(SINKHOLE_SOURCE_DIR) + "/build/visual_offscreen_scene.png";
    // A failed write is reported, but the pixel checks still run on the copy in memory.
    EXPECT_TRUE(WritePng(out, w, h, rgba)) << out;

    // The points are projected with the camera and image size used for drawing, so the checks
    // follow if the camera is moved.
    const Camera view = camera->ToCamera();
    // The mint color has green 230 against red 168. Comparing the two channels leaves room for
    // light and fog, which an exact value would not.
    const Pixel groundPx = At(rgba, w, view.WorldToScreenPoint({-2, 0, -2}, w, h));
    // This point lies 0.4 behind the trail's head at the runner's height, where the gradient is
    // still close to its first, red color.
    const Pixel trailPx = At(rgba, w, view.WorldToScreenPoint({-0.4f, 0.3f, 0}, w, h));
    const Pixel spritePx = At(rgba, w, view.WorldToScreenPoint({-1.5f, 0.8f, -3}, w, h));
    EXPECT_GT(groundPx.g, groundPx.r) << "mint ground";
    EXPECT_GT(trailPx.r, 180);
    EXPECT_LT(trailPx.g, 120) << "red trail head over the ground";
    EXPECT_GT(spritePx.b, 180);
    EXPECT_LT(spritePx.r, 120) << "blue sprite";
    // Without a font there are no glyphs to look for, so the label check is left out.
    if (!text.Fonts().Empty()) {
        // Some yellow glyph pixels around the label's anchor.
        const Vec3 c = view.WorldToScreenPoint({0, 2.2f, 1}, w, h);
        int yellow = 0;
        for (int y = -20; y <= 20; ++y)
            for (int x = -30; x <= 30; ++x) {
                // The window is 61 by 41 pixels, since the exact glyph outlines depend on the
                // system font. The label's color is 255, 210, 63, and the limits leave a margin
                // for blended edges.
                const Pixel p = At(rgba, w, c + Vec3(float(x), float(y), 0));
                yellow += p.r > 200 && p.g > 160 && p.b < 120;
            }
        EXPECT_GT(yellow, 20) << "the +12 label";
    }
}
