/*
 * Turns a seed and a few options into a fixed arrangement of weapons, walls, camera and lighting,
 * then replays it to a renderer frame by frame. Build creates the GPU resources and stores model
 * matrices relative to a ground at height zero. Submit raises them to the hole's surface height
 * and then draws the interface quads scaled to the frame width. Submit relies on a Build that
 * returned true, because the matrix lists it indexes are filled after the handle checks.
 */
#include "bench/render/LevelScene.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace sh::renderbench {

namespace {

// A small deterministic generator so the scene is the same on every run.
struct Lcg {
    // Wraps modulo 2^32 by unsigned arithmetic, so the sequence depends on nothing but the seed
    // and the number of draws so far.
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and
        // below 1.
        return float(state >> 8) / float(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

constexpr int kCorner = 24;  // rounded texture corner, pixels
constexpr int kRoundSize = 64;

// Each pixel centre is clamped to the square from 24 to 40, and its distance to that clamped point
// gives a rounded-box distance with radius 23. Coverage ramps over one pixel: at mid-edge, x = 0
// gives d = 0.5 and alpha 0, while x = 1 gives d = -0.5 and alpha 255. The outermost pixels are
// thus transparent, which softens the panel's border.
std::vector<uint8_t> RoundedAlpha() {
    std::vector<uint8_t> a(kRoundSize * kRoundSize);
    for (int y = 0; y < kRoundSize; ++y)
        for (int x = 0; x < kRoundSize; ++x) {
            const float cx = Clamp(x + 0.5f, float(kCorner), float(kRoundSize - kCorner));
            const float cy = Clamp(y + 0.5f, float(kCorner), float(kRoundSize - kCorner));
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - (kCorner - 1.0f);
            a[y * kRoundSize + x] = uint8_t(std::lround(Clamp01(0.5f - d) * 255));
        }
    return a;
}

// A rounded panel as nine quads so the corners keep their shape at any size.
void NineSlice(Canvas2D& canvas, TextureHandle tex, ScreenRect r, Color color, float corner) {
    // Limits the corner to half of each side so that opposite corners cannot overlap. A 24-high
    // bar with corner 12 gets a middle row of zero height, and its quads are still drawn.
    const float c = std::min({corner, r.width / 2, r.height / 2});
    const float xs[4] = {r.x, r.x + c, r.x + r.width - c, r.x + r.width};
    const float ys[4] = {r.y, r.y + c, r.y + r.height - c, r.y + r.height};
    // The texture's corner takes 24/64 = 0.375 of its side. The texture is square, so one table of
    // coordinates serves both axes.
    const float edge = float(kCorner) / kRoundSize;
    const float us[4] = {0, edge, 1 - edge, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Quad2D q;
            q.rect = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            q.uvTopLeft = {us[i], us[j]};
            q.uvBottomRight = {us[i + 1], us[j + 1]};
            q.color = color;
            q.texture = tex;
            canvas.DrawQuad(q);
        }
}

}  // namespace

// Call it once per object, since weapons_ and obstacles_ are appended to and not cleared first.
bool LevelScene::Build(Renderer& renderer, const LevelSceneOptions& options) {
    options_ = options;
    for (const MeshData& m : BuildWeaponMeshes()) weapons_.push_back(renderer.CreateMesh(m));
    MeshData ground = mesh::RoundedBox({options.groundSize.x, 1.0f, options.groundSize.y}, 0.35f, 2);
    ground_ = renderer.CreateMesh(ground);
    obstacle_ = renderer.CreateMesh(mesh::RoundedBox({1, 1, 1}, 0.12f, 2));
    const std::vector<uint8_t> alpha = RoundedAlpha();
    rounded_ = renderer.CreateTexture({kRoundSize, kRoundSize, TextureFormat::Alpha8}, alpha.data());
    for (MeshHandle h : weapons_)
        if (!h.Valid()) return false;
    if (!ground_.Valid() || !obstacle_.Valid() || !rounded_.Valid()) return false;

    groundMaterial_.name = "ground";
    groundMaterial_.color = Color::Hex(0x9EE0BC);  // mint
    groundMaterial_.cutByHole = true;
    groundMaterial_.castShadows = false;
    weaponMaterial_.name = "weapons";
    obstacleMaterial_.name = "obstacles";
    obstacleMaterial_.color = Color::Hex(0x74BFA0);

    // Thirteen kinds scattered over the ground, clear of the hole.
    Lcg rng{options.seed};
    // Index k here matches mesh k in weapons_, which lets Submit draw each kind as one instanced
    // batch.
    byKind_.assign(weapons_.size(), {});
    // Margins keep item centres inside the ground's edge. The default 13 by 20 ground centred at
    // 0.5 gives x within 5.7 either way and z from -8 to 9.5.
    const float hx = options.groundSize.x * 0.5f - 0.8f;
    const float z0 = options.groundCenterZ - options.groundSize.y * 0.5f + 1.5f;
    const float z1 = options.groundCenterZ + options.groundSize.y * 0.5f - 1.0f;
    std::vector<Vec3> placed;
    for (int i = 0; i < options.itemCount; ++i) {
        // Deals the kinds out in turn: 60 items over 13 meshes give kinds 0 to 7 five each and the
        // others four.
        const int kind = i % int(weapons_.size());
        // Keep clear of the hole and, where there is room, of each other.
        Vec3 p;
        // After 40 tries the last candidate is kept whatever test it failed, so a full ground
        // cannot stall the loop and the item count stays exact.
        for (int attempt = 0; attempt < 40; ++attempt) {
            // Braced initialisers evaluate left to right, so x is drawn before z and the layout
            // does not depend on the compiler.
            p = {rng.Range(-hx, hx), 0, rng.Range(z0, z1)};
            if (HorizontalDistanceSq(p, {}) < 1.8f * 1.8f) continue;
            const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const Vec3& q) {
                return HorizontalDistanceSq(p, q) < 0.9f * 0.9f;
            });
            if (!crowded) break;
        }
        placed.push_back(p);
        const float yaw = rng.Range(0, 360);
        byKind_[kind].push_back(Mat4::TRS(p, Quat::Euler(0, yaw, 0), Vec3::One() * options.itemScale));
    }
    // Two weapons tumbling into the hole.
    const float s = options.itemScale;
    // Indices 11 and 3 are the tank and the grenade in BuildWeaponMeshes order. Both come on top
    // of itemCount, and their negative heights put them below the ground's surface.
    byKind_[11].push_back(Mat4::TRS({0.15f, -0.45f, 0.1f}, Quat::Euler(35, 30, 20), Vec3::One() * s));
    byKind_[3].push_back(Mat4::TRS({-0.3f, -0.2f, -0.1f}, Quat::Euler(-25, 0, 40), Vec3::One() * s));

    // Low walls along both sides and a few blocks: the darker pastel of the level.
    for (int i = 0; i < 6; ++i) {
        // Even i goes to the left and odd i to the right. The integer division i / 2 makes three
        // pairs, six units apart in z.
        const float side = (i % 2) ? 1.0f : -1.0f;
        // Draws from the same generator as the items, so a change in item count or in retries also
        // changes the wall sizes.
        const Vec3 s{0.7f, rng.Range(0.5f, 0.9f), rng.Range(2.0f, 3.5f)};
        // Half the 0.7 thickness is added to hx, so a wall's inner face lies at the limit for item
        // centres. Half the height in y rests its base on the ground.
        obstacles_.push_back(Mat4::TRS({side * (hx + 0.35f), s.y * 0.5f, z0 + 2.0f + (i / 2) * 6.0f}, {}, s));
    }
    obstacles_.push_back(Mat4::TRS({-3.2f, 0.6f, 6.5f}, Quat::Euler(0, 20, 0), {1.6f, 1.2f, 1.6f}));
    obstacles_.push_back(Mat4::TRS({3.0f, 0.45f, -3.5f}, Quat::Euler(0, -15, 0), {1.4f, 0.9f, 1.0f}));

    // Three-quarter top-down at 55 degrees, far enough back that perspective stays gentle.
    camera_.rotation = Quat::Euler(55, 0, 0);
    // Backs off 18 units along the view direction from the point (0, 0, 2), which therefore stays
    // in the centre of the view if the angle changes.
    camera_.position = Vec3(0, 0, 2.0f) + camera_.rotation * Vec3(0, 0, -18.0f);
    camera_.fieldOfView = 45;
    camera_.nearClip = 0.5f;
    camera_.farClip = 120;
    camera_.clear = ClearMode::Sky;

    light_.direction = {-0.55f, -0.8f, 0.6f};
    light_.color = Color::Hex(0xFFF4E0);
    light_.intensity = 0.7f;
    light_.shadowStrength = 0.7f;
    light_.shadowDistance = 40;
    light_.shadowSoftness = 2.5f;
    light_.shadowReach = 2.5f;  // the tallest weapons throw shadows about this long

    environment_.ambient = {0.48f, 0.5f, 0.58f};
    environment_.sky = {Color::Hex(0x8FD3FF), Color::Hex(0xE6F6FF), Color::Hex(0xBFE6FF)};
    // The fog meets the sky's colour where the far edge of the ground meets the sky.
    environment_.fog = {true, Color::Hex(0xD2EEFF), 19.0f, 27.0f};

    hole_.enabled = true;
    // This height is the ground's surface: Submit derives the ground's position and the lift of
    // all the items and obstacles from it.
    hole_.center = {0, 0.5f, 0};
    hole_.radius = 0.85f;
    hole_.depth = 3.0f;
    hole_.ringColor = Color::Hex(0x4FC3FF);
    hole_.ringWidth = 0.2f;
    hole_.fill = 0.62f;
    return true;
}

void LevelScene::Submit(Renderer& renderer, int width, int height) const {
    renderer.AddCamera(camera_);
    renderer.SetLight(light_);
    renderer.SetEnvironment(environment_);
    renderer.SetHole(hole_);
    // The ground's top face is the surface the hole opens in.
    renderer.Submit(ground_, groundMaterial_,
                    Mat4::Translation({0, hole_.center.y - 0.5f, options_.groundCenterZ}));
    // Multiplied on the left, so the shift happens in world space after each model's own rotation
    // and scale.
    const Mat4 lift = Mat4::Translation({0, hole_.center.y, 0});
    for (size_t k = 0; k < weapons_.size(); ++k) {
        std::vector<Mat4> models;
        models.reserve(byKind_[k].size());
        for (const Mat4& m : byKind_[k]) models.push_back(lift * m);
        renderer.SubmitInstanced(weapons_[k], weaponMaterial_, models);
    }
    for (const Mat4& m : obstacles_) renderer.Submit(obstacle_, obstacleMaterial_, lift * m);
    SubmitPanels(renderer, width, height);
}

void LevelScene::SubmitPanels(Renderer& renderer, int width, int height) const {
    Canvas2D& ui = renderer.Canvas();
    // Panel sizes are written for a frame 540 wide; at 1080 they all double.
    const float s = width / 540.0f;
    // Top bar: level progress and the coin counter.
    NineSlice(ui, rounded_, {90 * s, 28 * s, 360 * s, 34 * s}, Color(0.1f, 0.12f, 0.2f, 0.45f), 17 * s);
    NineSlice(ui, rounded_, {96 * s, 33 * s, 220 * s, 24 * s}, Color::Hex(0x7CE05A), 12 * s);
    NineSlice(ui, rounded_, {380 * s, 80 * s, 140 * s, 40 * s}, Color(0.1f, 0.12f, 0.2f, 0.45f), 20 * s);
    Quad2D coin;
    coin.rect = {386 * s, 84 * s, 32 * s, 32 * s};
    coin.texture = rounded_;
    coin.color = Color::Hex(0xFFD23F);
    ui.DrawQuad(coin);
    // Further panels (a shop-sized stack of buttons), for the benchmark's interface load.
    for (int p = 1; p < options_.panels; ++p) {
        // Four rows stack upwards from the bottom edge, then the rows repeat 8 units further
        // right: p = 5 lands on the row of p = 1 and overlaps it.
        const float y = height - (110 + 70 * ((p - 1) % 4)) * s;
        const float x = (20 + 8 * ((p - 1) / 4)) * s;
        NineSlice(ui, rounded_, {x, y + 6 * s, 240 * s, 56 * s}, Color(0, 0, 0, 0.25f), 20 * s);
        NineSlice(ui, rounded_, {x, y, 240 * s, 56 * s}, Color::Hex(0x55C94A), 20 * s);
        NineSlice(ui, rounded_, {x, y + 40 * s, 240 * s, 16 * s}, Color::Hex(0x3E9E36), 8 * s);
        for (int i = 0; i < 5; ++i) {
            Quad2D q;
            q.rect = {x + (16 + 40 * i) * s, y + 14 * s, 28 * s, 28 * s};
            q.texture = rounded_;
            q.color = Color::Hex(0xFFFFFF).WithAlpha(0.9f);
            q.rotation = 12.0f * i;
            ui.DrawQuad(q);
        }
    }
}

}  // namespace sh::renderbench
