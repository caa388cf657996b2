/*
 * Reads a list of arena looks from a JSON resource and applies one of them to the boss fight.
 * InitEnvironment loads the list on first use, picks an entry by level, copies it into
 * _currentEnvironmentData, tints the ground and builds the props as simple meshes. LateUpdate then
 * writes the sky and fog of that copy into the scene renderer each frame. The `applied` flag links
 * the two: until InitEnvironment has run, LateUpdate leaves the renderer alone. The renderer and
 * parent pointers have to be set before InitEnvironment, which skips the ground or the props when
 * theirs is null.
 */
#include "game/boss/EnvironmentHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SceneRenderer.h"
#include "game/content/ContentJson.h"

namespace sh::game {

using namespace content_json;

// The result holds at least one entry whatever the input, and InitEnvironment relies on that when
// it takes a remainder by the list's size.
std::vector<EnvironmentData> LoadEnvironments(std::string_view resourcePath) {
    std::vector<EnvironmentData> out;
    const auto asset = Resources::Load(resourcePath);
    std::optional<Json> doc;
    if (asset) doc = Parse(asset->text, resourcePath);
    if (doc && doc->contains("environments") && (*doc)["environments"].is_array()) {
        for (const Json& e : (*doc)["environments"]) {
            EnvironmentData d;
            d.name = OptString(e, "name", "", resourcePath);
            d.skyTop = OptColor(e, "skyTop", Color::Hex(0x6FB7FF), resourcePath);
            d.skyHorizon = OptColor(e, "skyHorizon", Color::Hex(0xD8F0FF), resourcePath);
            // Fog falls back to the horizon colour just read, so skyHorizon has to be filled in
            // first.
            d.fogColor = OptColor(e, "fog", d.skyHorizon, resourcePath);
            d.ground = OptColor(e, "ground", Color::Hex(0x9BD88A), resourcePath);
            d.accent = OptColor(e, "accent", Color::Hex(0x5E9B52), resourcePath);
            if (e.contains("props") && e["props"].is_array())
                for (const Json& p : e["props"]) {
                    EnvironmentProp prop;
                    prop.kind = OptString(p, "kind", "rock", resourcePath);
                    // The file gives three components but the height is dropped: (4, 2, -7) is
                    // kept as {4, -7}, and BuildProp puts it back as (4, 0, -7). The `y` of `at`
                    // is therefore a depth along z.
                    const Vec3 at = OptVec3(p, "at", {}, resourcePath);
                    prop.at = {at.x, at.z};
                    prop.scale = OptFloat(p, "scale", 1, resourcePath);
                    prop.turn = OptFloat(p, "turn", 0, resourcePath);
                    d.props.push_back(prop);
                }
            out.push_back(std::move(d));
        }
    }
    // An empty "environments" array ends up here too, just like a missing asset or a failed parse.
    if (out.empty()) {
        Log::Warning("boss arena: no environments in \"", resourcePath, "\"; a plain one is used");
        EnvironmentData d;
        d.name = "Plain";
        d.skyTop = Color::Hex(0x6FB7FF);
        d.skyHorizon = d.fogColor = Color::Hex(0xD8F0FF);
        d.ground = Color::Hex(0x9BD88A);
        d.accent = Color::Hex(0x5E9B52);
        out.push_back(d);
    }
    return out;
}

namespace {

// Makes a new material per call, so recolouring one mesh later leaves the others as they are.
std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

// Position and scale are local to the parent, so a prop's own turn and scale act on its parts as
// well.
void AddMesh(World& world, Transform* parent, MeshData data, Color color, Vec3 at, Vec3 scale = Vec3::One()) {
    GameObject* o = world.Create("Mesh", parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::make_shared<const MeshData>(std::move(data)));
    r->SetSharedMaterial(Lit(color));
}

// Makes a root at ground height that carries the prop's turn and uniform scale, then hangs the
// parts for its kind under it.
void BuildProp(World& world, Transform* parent, const EnvironmentProp& p, const EnvironmentData& env) {
    GameObject* o = world.Create(p.kind, parent);
    o->transform()->SetLocalPosition({p.at.x, 0, p.at.y});
    o->transform()->SetLocalEulerAngles({0, p.turn, 0});
    o->transform()->SetLocalScale(Vec3::One() * p.scale);
    Transform* t = o->transform();
    if (p.kind == "tree") {
        // The lift of 1.2 is half of the 2.4 passed to the cylinder, as the pillar's 2.5 is half
        // of 5; change such pairs together.
        AddMesh(world, t, mesh::Cylinder(0.35f, 2.4f, 10), Color::Hex(0x8A5A3A), {0, 1.2f, 0});
        AddMesh(world, t, mesh::Sphere(1.5f, 14, 10), env.accent, {0, 3.2f, 0});
        AddMesh(world, t, mesh::Sphere(1.1f, 14, 10), Lerp(env.accent, Color::White(), 0.15f), {0.6f, 4.2f, 0.2f});
    } else if (p.kind == "pillar") {
        AddMesh(world, t, mesh::Cylinder(0.8f, 5, 12), Color::Hex(0xE8E2D4), {0, 2.5f, 0});
        AddMesh(world, t, mesh::Box({2.0f, 0.5f, 2.0f}), Color::Hex(0xD8D0C0), {0, 5.2f, 0});
    } else if (p.kind == "crystal") {
        AddMesh(world, t, mesh::Cone(0.9f, 3.5f, 6), Lerp(env.accent, Color::White(), 0.35f), {0, 1.7f, 0});
        AddMesh(world, t, mesh::Cone(0.6f, 2.2f, 6), env.accent, {1.0f, 1.1f, 0.3f});
    } else if (p.kind == "bush") {
        AddMesh(world, t, mesh::Sphere(1.0f, 12, 8), env.accent, {0, 0.6f, 0}, {1.4f, 0.8f, 1.2f});
    } else {
        // "rock" has no branch of its own: it lands here along with any unknown kind, coloured 60%
        // of the way from the ground colour to grey.
        AddMesh(world, t, mesh::Sphere(1.2f, 10, 7), Lerp(env.ground, Color::Hex(0x6A6A78), 0.6f), {0, 0.5f, 0},
                {1.3f, 0.8f, 1.0f});
    }
}

}  // namespace

void EnvironmentHandler::InitEnvironment(int levelIndexExcludingBonus, bool tutorial) {
    if (_environmentOptions.empty()) _environmentOptions = LoadEnvironments();
    const int n = static_cast<int>(_environmentOptions.size());
    // Levels cycle through the options: with 3 of them, level index 7 gives 7 % 3 = 1. The
    // tutorial takes the first.
    int index = tutorial ? 0 : levelIndexExcludingBonus % n;
    // A remainder keeps the sign of a negative index (-1 % 3 is -1), so the clamp brings it back
    // to 0.
    index = std::clamp(index, 0, n - 1);
    _currentEnvironmentData = _environmentOptions[static_cast<size_t>(index)];
    // This changes the shared material itself, so other renderers using the same one change colour
    // too.
    if (groundRenderer && groundRenderer->sharedMaterial()) groundRenderer->sharedMaterial()->color = _currentEnvironmentData.ground;
    if (withMeshes && propsParent)
        for (const EnvironmentProp& p : _currentEnvironmentData.props) BuildProp(world(), propsParent, p, _currentEnvironmentData);
    applied = true;
}

void EnvironmentHandler::LateUpdate() {
    if (!applied || !sceneRenderer) return;
    Environment& env = sceneRenderer->environment();
    env.sky.top = _currentEnvironmentData.skyTop;
    env.sky.horizon = _currentEnvironmentData.skyHorizon;
    // The data has no colour for below the horizon, so the horizon colour continues downwards.
    env.sky.bottom = _currentEnvironmentData.skyHorizon;
    env.fog.enabled = true;
    env.fog.color = _currentEnvironmentData.fogColor;
    // The fog distances are the same for all options; only the colour varies.
    env.fog.start = 35;
    env.fog.end = 110;
}

}  // namespace sh::game
