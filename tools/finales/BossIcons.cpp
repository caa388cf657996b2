// Renders every boss of content/BossGiant standing in its bind pose to a 256x256 PNG icon
// with a transparent background: boss_icons [output folder]
// (the folder defaults to content/ui/bosses in the source tree). The default boss gets one
// icon per tint of its rainbow. Needs a GL context; headless it runs with
// SDL_VIDEODRIVER=offscreen.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngWriter.h"
#include "game/boss/BossModel.h"
#include "game/content/WeaponModels.h"

namespace {

// Side in pixels of the finished icon; each of its pixels is the average of a 2x2 block in the
// 512x512 render.
constexpr int kIconSize = 256;
constexpr int kSupersample = 2;
constexpr int kRender = kIconSize * kSupersample;

// The boss's body and props as one mesh, each part moved to where its bone stands.
sh::MeshData StandingBoss(const sh::game::BossDesc& d) {
    // Offsets add up down the bone tree, so a parent has to come before its children in d.bones. A
    // bone whose parent is not in the map yet is placed as a root. With a root at (0, 1, 0), a
    // child offset of (0, 2, 0) stands at (0, 3, 0). Only positions are summed; bone rotation
    // plays no part.
    std::map<std::string, sh::Vec3> at;
    for (const sh::game::BossBone& b : d.bones) {
        auto up = at.find(b.parent);
        at[b.name] = (up == at.end() ? sh::Vec3::Zero() : up->second) + b.at;
    }
    sh::MeshData out;
    auto add = [&](const sh::game::BossBoneModel& m) {
        auto it = at.find(m.bone);
        // A model tied to a bone that is not in the skeleton is left out without an error.
        if (it == at.end()) return;
        const sh::MeshData body = sh::game::BuildModel(m.model).body;
        // Indices in a part count from its own first vertex, so they are shifted by what is
        // already in the merged mesh. If the first part has 24 vertices, index 0 of the second
        // becomes 24. The count must be taken before the vertices are appended.
        const auto base = static_cast<uint32_t>(out.vertices.size());
        for (sh::Vertex v : body.vertices) {
            v.position = v.position + it->second;
            out.vertices.push_back(v);
        }
        for (uint32_t i : body.indices) out.indices.push_back(base + i);
    };
    for (const auto& m : d.parts) add(m);
    for (const auto& m : d.props) add(m);
    return out;
}

// A three-quarter view from the front and a little above, framed round the figure.
sh::Camera Frame(const sh::MeshData& mesh) {
    const sh::Vec3 forward = sh::Quat::Euler(14, 200, 0) * sh::Vec3::Forward();
    sh::Camera cam;
    cam.rotation = sh::LookRotation(forward);
    cam.orthographic = true;
    const sh::Vec3 right = cam.Right(), up = cam.Up();
    // The ranges start inside out so that the first vertex sets both ends. The mesh needs at least
    // one vertex, or the ranges stay inverted and the size below comes out negative.
    float minR = 1e9f, maxR = -1e9f, minU = 1e9f, maxU = -1e9f, minF = 1e9f, maxF = -1e9f;
    for (const sh::Vertex& v : mesh.vertices) {
        minR = std::min(minR, sh::Dot(v.position, right));
        maxR = std::max(maxR, sh::Dot(v.position, right));
        minU = std::min(minU, sh::Dot(v.position, up));
        maxU = std::max(maxU, sh::Dot(v.position, up));
        minF = std::min(minF, sh::Dot(v.position, forward));
        maxF = std::max(maxF, sh::Dot(v.position, forward));
    }
    // The picture is square, so the larger span decides, with 6% to spare. A figure 2 wide and 4
    // high gives 4 * 0.5 * 1.06 = 2.12.
    const float half = std::max(maxR - minR, maxU - minU) * 0.5f * 1.06f;
    const sh::Vec3 centre = right * ((minR + maxR) * 0.5f) + up * ((minU + maxU) * 0.5f);
    const float depth = maxF - minF;
    // The centre has no part along the view direction, so this term alone sets the distance. For a
    // figure from -1 to 1 along the view, depth is 2 and the camera sits at -4: the vertices lie 3
    // to 5 ahead, inside the clip range of 0.1 to 16.
    cam.position = centre + forward * (minF - depth - 1.0f);
    cam.nearClip = 0.1f;
    cam.farClip = depth * 3 + 10.0f;
    cam.orthographicSize = half;
    cam.clear = sh::ClearMode::SolidColor;
    return cam;
}

// Draws one frame and reads it back. Compose compares two such frames, so nothing but the
// background may differ between the calls; the camera is a copy, and setting its background leaves
// the caller's alone.
bool RenderOnce(sh::Renderer& r, sh::MeshHandle mesh, const sh::Material& lit, sh::Color tint, sh::Camera cam,
                sh::Color background, std::vector<uint8_t>& out) {
    cam.background = background;
    r.BeginFrame(kRender, kRender);
    r.AddCamera(cam);
    sh::DirectionalLight light;
    light.direction = sh::Vec3{-0.35f, -0.8f, 0.5f}.Normalized();
    light.color = sh::Color::Hex(0xFFF6E8);
    light.intensity = 0.8f;
    light.shadows = true;
    light.shadowStrength = 0.3f;
    r.SetLight(light);
    sh::Environment env;
    env.ambient = {0.52f, 0.52f, 0.6f};
    r.SetEnvironment(env);
    r.Submit(mesh, lit, sh::Mat4::Identity(), tint);
    r.EndFrame();
    int w = 0, h = 0;
    // Compose indexes the pixels without checking sizes, so a frame of another size has to count
    // as a failure.
    return r.ReadPixels(out, w, h) && w == kRender && h == kRender;
}

// Over black and over white: alpha = 1 - (white - black), colour averaged down.
std::vector<uint8_t> Compose(const std::vector<uint8_t>& black, const std::vector<uint8_t>& white) {
    std::vector<uint8_t> icon(kIconSize * kIconSize * 4);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            float rgb[3] = {0, 0, 0}, alpha = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const size_t i =
                        (static_cast<size_t>(y * kSupersample + sy) * kRender + x * kSupersample + sx) * 4;
                    // Where nothing was drawn the frames read 0 and 255, diff is 3 and alpha 0.
                    // Where the boss is opaque they match, diff is 0 and alpha 1.
                    float diff = 0;
                    for (int c = 0; c < 3; ++c) diff += (white[i + c] - black[i + c]) / 255.0f;
                    alpha += sh::Clamp01(1.0f - diff / 3.0f);
                    for (int c = 0; c < 3; ++c) rgb[c] += black[i + c] / 255.0f;
                }
            const float n = kSupersample * kSupersample;
            alpha /= n;
            uint8_t* o = &icon[(static_cast<size_t>(y) * kIconSize + x) * 4];
            // The sums hold colour already multiplied by coverage, while the icon stores plain
            // colour, hence the division by alpha. If two of four samples are full red, red is 0.5
            // and alpha 0.5, which gives 255. Nearly empty pixels become black, which avoids
            // dividing by about zero.
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(std::lround(alpha > 0.004f ? sh::Clamp01(rgb[c] / n / alpha) * 255 : 0));
            o[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string content = std::string(SINKHOLE_SOURCE_DIR) + "/content";
    // An empty first argument also selects the default folder.
    const std::string outDir = argc > 1 && argv[1][0] != 0 ? argv[1] : content + "/ui/bosses";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    sh::Resources::SetRoot(content);

    sh::WindowConfig config;
    config.width = kRender;
    config.height = kRender;
    config.designAspect = 1;
    config.hidden = true;
    config.title = "boss icons";
    auto window = sh::SdlWindow::Create(config);
    if (!window) return 1;
    auto renderer = sh::CreateGlRenderer();
    if (!renderer) return 1;
    sh::Material lit;
    lit.name = "boss";

    int written = 0;
    auto render = [&](const sh::game::BossDesc& d, const std::string& name, sh::Color tint) {
        const sh::MeshData mesh = StandingBoss(d);
        const sh::MeshHandle handle = renderer->CreateMesh(mesh);
        const sh::Camera cam = Frame(mesh);
        std::vector<uint8_t> black, white;
        // The second frame is drawn only if the first succeeded, and the mesh is released before
        // the result is checked, so a failure does not leave it behind.
        const bool ok = RenderOnce(*renderer, handle, lit, tint, cam, sh::Color::Black(), black) &&
                        RenderOnce(*renderer, handle, lit, tint, cam, sh::Color::White(), white);
        renderer->DestroyMesh(handle);
        if (!ok || !sh::WritePng(outDir + "/" + name, kIconSize, kIconSize, Compose(black, white))) {
            sh::Log::Error("boss_icons: could not render ", name);
            return false;
        }
        ++written;
        return true;
    };
    // Bosses must be numbered from 0 without gaps, since the first one that does not load ends the
    // loop.
    for (int k = 0;; ++k) {
        auto d = sh::game::LoadBossDesc("BossGiant/Boss_" + std::to_string(k));
        if (!d) break;
        if (!render(*d, "Boss_" + std::to_string(k) + ".png", sh::Color::White())) return 1;
    }
    auto fallback = sh::game::LoadBossDesc("BossGiant/Default");
    if (!fallback) return 1;
    // The mesh is rebuilt for every tint; an empty tint list writes no default icons.
    for (size_t i = 0; i < fallback->tints.size(); ++i)
        if (!render(*fallback, "Default_" + std::to_string(i) + ".png", fallback->tints[i])) return 1;
    sh::Log::Info("boss_icons: wrote ", written, " icons to ", outDir);
    return 0;
}
