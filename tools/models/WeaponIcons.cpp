// Renders every weapon model (13 kinds x 3 skins) to a 256x256 PNG icon with a transparent
// background: weapon_icons [output folder] [contact sheet.png]
// (the folder defaults to content/ui/weapons in the source tree).
// Needs a GL context; headless it runs with SDL_VIDEODRIVER=offscreen.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngWriter.h"
#include "game/content/WeaponModels.h"

namespace {

constexpr int kIconSize = 256;
constexpr int kSupersample = 2;  // drawn at twice the size, then averaged down
// The hidden window, both frames and the pixel indexing in Compose all depend on this side of 512,
// so it should change only through the two constants above.
constexpr int kRender = kIconSize * kSupersample;

// A three-quarter view from above, framed tightly round the model.
sh::Camera FrameModel(const sh::game::WeaponModel& model) {
    const sh::Vec3 forward = sh::Quat::Euler(38, -140, 0) * sh::Vec3::Forward();
    sh::Camera cam;
    cam.rotation = sh::LookRotation(forward);
    cam.orthographic = true;
    const sh::Vec3 right = cam.Right(), up = cam.Up();
    // Body and glow are measured together, so a glow that reaches past the body still fits in the
    // picture. At least one vertex is needed to turn these inverted starting ranges into real
    // ones.
    float minR = 1e9f, maxR = -1e9f, minU = 1e9f, maxU = -1e9f, minF = 1e9f, maxF = -1e9f;
    for (const sh::MeshData* m : {&model.body, &model.glow})
        for (const sh::Vertex& v : m->vertices) {
            minR = std::min(minR, sh::Dot(v.position, right));
            maxR = std::max(maxR, sh::Dot(v.position, right));
            minU = std::min(minU, sh::Dot(v.position, up));
            maxU = std::max(maxU, sh::Dot(v.position, up));
            minF = std::min(minF, sh::Dot(v.position, forward));
            maxF = std::max(maxF, sh::Dot(v.position, forward));
        }
    // Half of the larger span plus a 10% margin, because the icon is square. A model 1 wide and
    // 0.6 high gives 0.55.
    const float half = std::max(maxR - minR, maxU - minU) * 0.5f * 1.1f;
    const sh::Vec3 centre = right * ((minR + maxR) * 0.5f) + up * ((minU + maxU) * 0.5f);
    const float depth = maxF - minF;
    // Places the camera depth + 1 in front of the nearest vertex, so the farthest one is 2 * depth
    // + 1 away. That stays within the far plane of 3 * depth + 10 whatever the size of the model.
    cam.position = centre + forward * (minF - depth - 1.0f);
    cam.nearClip = 0.1f;
    cam.farClip = depth * 3 + 10.0f;
    cam.orthographicSize = half;
    cam.clear = sh::ClearMode::SolidColor;
    return cam;
}

bool RenderOnce(sh::Renderer& r, sh::MeshHandle body, sh::MeshHandle glow, const sh::Material& lit,
                const sh::Material& unlit, sh::Camera cam, sh::Color background, std::vector<uint8_t>& out) {
    // The camera is this function's own copy, so the caller can pass the same one for both
    // backgrounds. Light, ambient and meshes must stay equal between the two calls, or Compose
    // would take the change for transparency.
    cam.background = background;
    r.BeginFrame(kRender, kRender);
    r.AddCamera(cam);
    sh::DirectionalLight light;
    light.direction = sh::Vec3{-0.4f, -1.0f, 0.35f}.Normalized();
    light.color = sh::Color::Hex(0xFFF6E8);
    light.intensity = 0.78f;
    light.shadows = true;
    light.shadowStrength = 0.35f;
    r.SetLight(light);
    sh::Environment env;
    env.ambient = {0.5f, 0.52f, 0.6f};
    r.SetEnvironment(env);
    r.Submit(body, lit, sh::Mat4::Identity());
    // Models without a glow arrive with an invalid handle, which must not be submitted.
    if (glow.Valid()) r.Submit(glow, unlit, sh::Mat4::Identity());
    r.EndFrame();
    int w = 0, h = 0;
    // A frame that is not exactly 512x512 is refused, because Compose relies on that size when it
    // computes offsets.
    return r.ReadPixels(out, w, h) && w == kRender && h == kRender;
}

// Two renders, over black and over white, give each pixel's coverage: alpha = 1 - (white - black).
std::vector<uint8_t> Compose(const std::vector<uint8_t>& black, const std::vector<uint8_t>& white) {
    std::vector<uint8_t> icon(kIconSize * kIconSize * 4);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            float rgb[3] = {0, 0, 0}, alpha = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    // Byte offset of one sample in the large frame. For icon pixel x = 3, y = 0
                    // and sample sx = 0, sy = 1 it is (1 * 512 + 6) * 4 = 2072.
                    const size_t i =
                        (static_cast<size_t>(y * kSupersample + sy) * kRender + x * kSupersample + sx) * 4;
                    float diff = 0;
                    for (int c = 0; c < 3; ++c) diff += (white[i + c] - black[i + c]) / 255.0f;
                    // The three channel differences are averaged, then clamped so that small
                    // deviations between the frames cannot push coverage outside 0 to 1.
                    const float a = sh::Clamp01(1.0f - diff / 3.0f);
                    for (int c = 0; c < 3; ++c) rgb[c] += black[i + c] / 255.0f;  // premultiplied
                    alpha += a;
                }
            const float n = kSupersample * kSupersample;
            alpha /= n;
            uint8_t* o = &icon[(static_cast<size_t>(y) * kIconSize + x) * 4];
            // Undoes the premultiplication, since the PNG gets plain colour beside its alpha.
            // Samples that sum to 1.0 in a channel average 0.25; with an alpha of 0.5 the stored
            // value is 0.5 * 255, rounded to 128. The threshold keeps almost empty pixels from
            // being divided by a tiny alpha.
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(
                    std::lround(alpha > 0.004f ? sh::Clamp01(rgb[c] / n / alpha) * 255 : 0));
            o[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    return icon;
}

// The icons side by side over a mid-grey backdrop (kinds across, skins down), to look at.
void AddToSheet(std::vector<uint8_t>& sheet, int sheetWidth, int col, int row,
                const std::vector<uint8_t>& icon) {
    // Icons appear on the sheet at half size, 128 pixels a side, so each sheet pixel covers 2x2
    // icon pixels. The caller must have sized the sheet for the given column and row, as nothing
    // is checked here.
    constexpr int kCell = kIconSize / 2;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            uint8_t* o = &sheet[(static_cast<size_t>(row * kCell + y) * sheetWidth + col * kCell + x) * 4];
            const bool checker = ((x / 16) + (y / 16)) % 2 == 0;
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx) {
                    const uint8_t* i = &icon[(static_cast<size_t>(y * 2 + sy) * kIconSize + x * 2 + sx) * 4];
                    const float a = i[3] / 255.0f;
                    // Colour is weighted by alpha so that the black stored in transparent pixels
                    // does not darken the edges.
                    for (int c = 0; c < 3; ++c) acc[c] += i[c] * a;
                    acc[3] += a;
                }
            const float bg = checker ? 150.0f : 170.0f;
            // The backdrop fills whatever coverage the four pixels leave. Two opaque pixels of 200
            // and two clear ones over 150 give (400 + 150 * 2) / 4 = 175.
            for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((acc[c] + bg * (4 - acc[3])) / 4);
            o[3] = 255;
        }
}

}  // namespace

int main(int argc, char** argv) {
    // To ask for a contact sheet and keep the default folder, pass an empty first argument and the
    // sheet path second.
    const std::string outDir =
        argc > 1 && argv[1][0] != 0 ? argv[1] : std::string(SINKHOLE_SOURCE_DIR) + "/content/ui/weapons";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);

    sh::WindowConfig config;
    config.width = kRender;
    config.height = kRender;
    config.designAspect = 1;
    config.hidden = true;
    config.title = "weapon icons";
    auto window = sh::SdlWindow::Create(config);
    if (!window) return 1;
    auto renderer = sh::CreateGlRenderer();
    if (!renderer) return 1;

    auto catalogue = sh::game::LoadWeaponCatalogue();
    // Kinds on built-in boxes only cause a warning; their icons are still drawn.
    if (catalogue->fallbackCount > 0)
        sh::Log::Warning("weapon_icons: ", catalogue->fallbackCount, " kinds use built-in boxes");
    sh::game::WeaponModels models(catalogue);
    sh::Material lit;
    lit.name = "weapon";
    sh::Material unlit;
    unlit.name = "weapon glow";
    // The glow is drawn without lighting and throws no shadow onto the body.
    unlit.lit = false;
    unlit.castShadows = false;

    const std::string sheetPath = argc > 2 ? argv[2] : std::string();
    // Kinds run across and skins down in half-size cells: 13 kinds and 3 skins make a sheet of
    // 1664x384. It is filled on every run, but written only when a path was given.
    const int sheetWidth = sh::game::kWeaponKindCount * kIconSize / 2;
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetWidth) * sh::game::kWeaponSkinCount * kIconSize / 2 *
                               4);
    int written = 0;
    for (int k = 0; k < sh::game::kWeaponKindCount; ++k)
        for (int s = 0; s < sh::game::kWeaponSkinCount; ++s) {
            // The loop counters are cast straight to the enums, so their values must run from 0
            // without gaps.
            const auto type = static_cast<sh::game::WeaponType>(k);
            const auto skin = static_cast<sh::game::WeaponSkin>(s);
            const sh::game::WeaponModel& model = models.Get(type, skin);
            const sh::MeshHandle body = renderer->CreateMesh(model.body);
            const sh::MeshHandle glow =
                model.glow.Empty() ? sh::MeshHandle{} : renderer->CreateMesh(model.glow);
            const sh::Camera cam = FrameModel(model);
            std::vector<uint8_t> black, white;
            const bool ok = RenderOnce(*renderer, body, glow, lit, unlit, cam, sh::Color::Black(), black) &&
                            RenderOnce(*renderer, body, glow, lit, unlit, cam, sh::Color::White(), white);
            // Both meshes are released before the result is looked at, so the early return below
            // leaves none behind.
            renderer->DestroyMesh(body);
            if (glow.Valid()) renderer->DestroyMesh(glow);
            const std::string name = std::string(sh::game::WeaponTypeName(type)) + "_" +
                                     std::string(sh::game::WeaponSkinName(skin)) + ".png";
            // After a failed render the buffers may not have the size Compose expects, so it is
            // skipped and the empty icon is never written.
            const std::vector<uint8_t> icon = ok ? Compose(black, white) : std::vector<uint8_t>();
            if (!ok || !sh::WritePng(outDir + "/" + name, kIconSize, kIconSize, icon)) {
                sh::Log::Error("weapon_icons: could not render ", name);
                return 1;
            }
            const sh::Bounds b = model.body.ComputeBounds();
            const sh::Vec3 e = b.Extents();
            // Largest horizontal distance of a vertex from the vertical axis through the origin,
            // printed beside the catalogue's radii for comparison. A vertex at x = 3, z = 4 gives
            // 5. The glow counts here, while the centre and half extents come from the body alone.
            float ground = 0;
            for (const sh::MeshData* m : {&model.body, &model.glow})
                for (const sh::Vertex& v : m->vertices)
                    ground = std::max(ground,
                                      std::sqrt(v.position.x * v.position.x + v.position.z * v.position.z));
            const sh::game::WeaponInfo& info = catalogue->Get(type);
            const sh::Vec3 c = b.Center();
            std::printf("centre %.2f %.2f %.2f  ", c.x, c.y, c.z);
            std::printf(
                "%-26s %5zu tris  half extents %.2f %.2f %.2f  ground radius %.2f  (footprint %.2f, %.2f)\n",
                name.c_str(), model.body.TriangleCount() + model.glow.TriangleCount(), e.x, e.y, e.z, ground,
                info.footprintRadius, info.groundRadius);
            AddToSheet(sheet, sheetWidth, k, s, icon);
            ++written;
        }
    // A sheet that cannot be written fails the run, although the icons are already on disk by
    // then.
    if (!sheetPath.empty() &&
        !sh::WritePng(sheetPath, sheetWidth, sh::game::kWeaponSkinCount * kIconSize / 2, sheet))
        return 1;
    sh::Log::Info("weapon_icons: wrote ", written, " icons to ", outDir);
    return 0;
}
