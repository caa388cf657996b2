#pragma once
// A level-like scene for the renderer's demo and benchmark: a pastel ground with the hole,
// weapons of thirteen kinds built from primitives, a few obstacles and some interface
// panels.

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace sh::renderbench {

struct LevelSceneOptions {
    int itemCount = 60;
    uint32_t seed = 7;
    Vec2 groundSize{13, 20};
    float groundCenterZ = 0.5f;  // the hole sits at the origin
    float itemScale = 0.8f;
    int panels = 3;  // interface panels' worth of 2D quads
};

class LevelScene {
public:
    bool Build(Renderer& renderer, const LevelSceneOptions& options);
    // Submits one frame of `width` x `height` (BeginFrame .. EndFrame not included).
    void Submit(Renderer& renderer, int width, int height) const;
    const Camera& MainCamera() const { return camera_; }

private:
    struct Item {
        int kind;
        Mat4 model;
    };
    void SubmitPanels(Renderer& renderer, int width, int height) const;

    LevelSceneOptions options_;
    std::vector<MeshHandle> weapons_;
    MeshHandle ground_, obstacle_;
    Material groundMaterial_, weaponMaterial_, obstacleMaterial_;
    TextureHandle rounded_;
    std::vector<std::vector<Mat4>> byKind_;
    std::vector<Mat4> obstacles_;
    Camera camera_;
    DirectionalLight light_;
    Environment environment_;
    HoleDesc hole_;
};

// The thirteen weapon models, in kind order (bullet .. jet), about one unit across.
std::vector<MeshData> BuildWeaponMeshes();

}  // namespace sh::renderbench
