#pragma once
// Draws a World through a Renderer: every enabled camera, the first enabled light, the
// environment, the hole, every MeshRenderer (identical mesh + material + layer grouped into
// one instanced submission) and every Drawable, counting only active objects and enabled
// components. One call per frame; steady state allocates nothing.
//
//   sh::SceneRenderer scene(renderer);
//   scene.environment().fog.enabled = true;
//   scene.SetHole(hole);
//   scene.Render(world, width, height);
//
// The renderer must outlive the scene renderer (it frees its uploads into it).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Hole.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/visual/RenderResources.h"

namespace sh {

class Renderer;
class World;
class TextSystem;
class MeshRenderer;

struct SceneRenderStats {
    int cameras = 0;
    int meshRenderers = 0;  // submitted
    int groups = 0;         // instanced submissions they made
    int drawables = 0;
    bool light = false;
};

class SceneRenderer {
public:
    explicit SceneRenderer(Renderer& renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Fog and sky; the ambient colour unless a light sets it.
    Environment& environment() { return environment_; }
    void SetEnvironment(const Environment& environment) { environment_ = environment; }

    // The hole's opening, drawn while set.
    void SetHole(const HoleDesc& hole) { hole_ = hole; }
    void ClearHole() { hole_ = {}; }
    const HoleDesc& hole() const { return hole_; }

    // For TextMesh; without one world texts are skipped.
    void SetTextSystem(TextSystem* text) { text_ = text; }

    // BeginFrame, Submit, EndFrame.
    void Render(World& world, int width, int height);
    // Submits the world into the renderer's open frame (the caller may add 2D after it).
    void Submit(World& world);

    const SceneRenderStats& Stats() const { return stats_; }
    RenderResources& resources() { return resources_; }

private:
    struct Entry {
        Mat4 model;
        Color tint;
        uint32_t group;
    };
    // Renderers with the same mesh, material and layer, submitted together.
    struct Group {
        MeshHandle mesh;
        const Material* material;
        uint32_t layer;
        uint32_t count = 0, offset = 0;
        bool allWhite = true;
        uint64_t frame = 0;
    };
    uint32_t GroupFor(MeshRenderer* r, MeshHandle mesh, const Material* material, uint32_t layer);
    void SubmitMeshRenderers(World& world);
    const Material* Effective(const Material* base, bool cast, bool receive);

    Renderer& renderer_;
    RenderResources resources_;
    Environment environment_;
    HoleDesc hole_;
    TextSystem* text_ = nullptr;
    SceneRenderStats stats_;
    std::vector<Entry> entries_;
    std::vector<Group> groups_;
    std::vector<uint32_t> order_;  // entries by group
    std::vector<Mat4> models_;
    std::vector<Color> tints_;
    // Copies of materials with a renderer's shadow flags turned off.
    struct Variant {
        std::unique_ptr<Material> material;
        uint64_t frame = 0;
    };
    std::unordered_map<uint64_t, Variant> variants_;
    uint64_t frame_ = 0;
};

}  // namespace sh
