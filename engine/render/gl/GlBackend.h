#pragma once
// The GL renderer's internals. Private to engine/render.

#include <chrono>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/DrawList.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SceneMemo.h"
#include "engine/render/gl/GlProgram.h"

namespace sh::gl {

struct GlMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    size_t vertexBytes = 0, indexBytes = 0;
    uint32_t indexCount = 0;
    uint64_t version = 0;  // the backend's upload count when last written
};

struct GlTexture {
    unsigned id = 0;
    TextureDesc desc;
    uint64_t version = 0;
};

// Colour + depth/stencil target; with samples > 1 a multisampled one resolved into a
// plain one.
struct GlTarget {
    int width = 0, height = 0, samples = 0;
    unsigned drawFbo = 0, colorRb = 0, depthRb = 0;  // what we draw into
    unsigned resolveFbo = 0, resolveTex = 0;         // the finished frame (may be drawFbo)
};

class GlBackend final : public Renderer {
public:
    explicit GlBackend(const GlRendererSettings& settings);
    ~GlBackend() override;
    bool Init();

    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void Present(int windowWidth, int windowHeight, const ScreenRect& target) override;
    bool DrewIntoWindow() const override { return frameAt_ == FrameAt::Window; }
    bool IsHeadless() const override { return false; }
    void Finish() override;

protected:
    bool UploadMesh(uint32_t id, const MeshData& data, MeshUsage usage, bool isNew) override;
    void ReleaseMesh(uint32_t id) override;
    bool UploadTexture(uint32_t id, const TextureDesc& desc, const void* pixels) override;
    bool UpdateTextureRegion(uint32_t id, const TextureDesc& desc, int x, int y, int width, int height,
                             const void* pixels) override;
    void ReleaseTexture(uint32_t id) override;
    void Render(const FrameData& frame, const Canvas2D& canvas, FrameStats& stats) override;

private:
    // Scene passes (GlScenePass.cpp).
    void DrawCamera(const FrameData& frame, const Camera& camera, FrameStats& stats);
    // Returns the light's depth range in world units.
    float DrawShadowMap(const FrameData& frame, const Camera& camera, float aspect, Mat4& lightViewProj,
                        FrameStats& stats);
    // Shadows of the pass's opaque items with Material::shadowMask, in the light's view, into
    // the mask they read; false when there are none (or it cannot be drawn).
    bool DrawShadowMask(const Mat4& lightViewProj, FrameStats& stats);
    void DrawSky(const FrameData& frame, const Mat4& viewProj);
    void DrawBatches(const std::vector<DrawBatch>& batches, bool shadowPass, FrameStats& stats);
    void DrawHole(const FrameData& frame, const Camera& camera, const Mat4& viewProj, FrameStats& stats);
    void DrawRing(const FrameData& frame, const Mat4& viewProj, FrameStats& stats);
    // The feature bits a material needs in this pass; `small` for a batch of items a few
    // pixels across (DrawBatch::small).
    int VariantFlags(const Material& material, bool shadowPass, bool small = false) const;
    // The compiled program for those bits, built on first use; null if it fails.
    GlProgram* Variant(int flags, bool shadowPass);
    void ApplyPassUniforms(GlProgram& program, bool shadowPass);
    void SetMaterial(GlProgram& program, const Material& material, bool shadowPass);
    void UploadInstances(const std::vector<InstanceData>& instances);
    void BindInstances(uint32_t firstInstance);
    // Where a frame's scaled scene and canvas go: a framebuffer, and the frame's lower-left
    // corner in it (GL's rows run up).
    struct FrameOut {
        unsigned fbo = 0;
        int x = 0, y = 0;
    };
    // 2D (GlCanvasPass.cpp), a width x height frame at `out`.
    void DrawCanvas(const Canvas2D& canvas, const FrameOut& out, int width, int height, FrameStats& stats);
    // Whether this frame can go straight into the window (see Renderer::SetWindowOutput).
    bool IntoWindow(const FrameData& frame, const Canvas2D& canvas) const;

    // With pass timing on: waits for the GPU, adds the time since the last mark to `slot`.
    void MarkPass(double& slot);

    bool EnsureTarget(int width, int height);
    void DestroyTarget();
    // The smaller target a scaled scene draws into.
    bool EnsureSceneTarget(PixelSize size);
    void DestroySceneTarget();
    // `texture` over `rect` (pixels, origin top-left) of the bound width x height target, by
    // the canvas program, opaque.
    void DrawTextureQuad(unsigned texture, const ScreenRect& rect, int width, int height);
    bool EnsureShadowMap();
    bool EnsureShadowMask();
    unsigned TextureId(TextureHandle handle) const;
    // Whether the scene target already holds this frame's 3D scene (SceneMemo), and the
    // note of what it holds once drawn.
    bool SceneTargetHolds(const FrameData& frame) const;
    uint64_t MeshVersion(uint32_t id) const;
    uint64_t TextureVersion(uint32_t id) const;
    void RememberScene(const FrameData& frame);

    GlRendererSettings settings_;
    bool gles_ = false;
    struct CompiledVariant {
        GlProgram program;
        uint32_t passStamp = 0;  // the pass whose uniforms it holds
    };
    // Pass-wide values every lit variant receives.
    struct PassUniforms {
        Mat4 viewProj, lightViewProj;
        Vec3 lightDir, cameraPos;
        Color lightColor, ambient, fogColor;
        Vec4 shadow, fog, hole;
        float holeDepth = 1;
    };
    std::unordered_map<int, std::unique_ptr<CompiledVariant>> litVariants_, shadowVariants_;
    std::unordered_set<int> failedVariants_;
    PassUniforms passUniforms_;
    uint32_t passStamp_ = 0;
    GlProgram sky_, holeWall_, ring_, canvas_;
    GlProgram shadowMask_;  // built when first needed
    bool shadowMaskFailed_ = false;
    std::unordered_map<uint32_t, GlMesh> meshes_;
    std::unordered_map<uint32_t, GlTexture> textures_;
    GlTarget target_;
    // Where the last frame is: nowhere yet, the frame target, or the window's back buffer (in
    // `windowFrame_`, GL's rows running up, in a windowWidth_ x windowHeight_ window).
    enum class FrameAt { None, Target, Window };
    FrameAt frameAt_ = FrameAt::None;
    int windowFrameX_ = 0, windowFrameY_ = 0, windowFrameWidth_ = 0, windowFrameHeight_ = 0;
    // Frames drawn straight into the window are not waited for by a copy, so a CPU rasteriser
    // could queue many of them, each holding its binned triangles: a frame waits for the one two
    // before it, so at most two are in flight.
    void* windowFences_[2] = {nullptr, nullptr};  // GLsync
    int windowFence_ = 0;
    bool windowStencil_ = false;  // the window's framebuffer can hold the canvas's masks
    // Where the cameras draw this frame: the frame target, or the scene target when the
    // scene is scaled (its colour a texture, blitted up under the canvas).
    GlTarget sceneTarget_;
    unsigned sceneFbo_ = 0;
    PixelSize sceneSize_;
    SceneMemo sceneMemo_;
    uint64_t uploads_ = 0;  // meshes and textures written, for their versions
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    unsigned maskFbo_ = 0, maskTex_ = 0;
    int maskSize_ = 0;
    unsigned instanceVbo_ = 0;
    size_t instanceBytes_ = 0;
    unsigned emptyVao_ = 0;
    unsigned whiteTex_ = 0;
    unsigned canvasVao_ = 0, canvasVbo_ = 0;
    size_t canvasBytes_ = 0;
    GlMesh holeWallMesh_, ringMesh_;
    PassList pass_;  // reused each pass to keep its storage
    const Material* boundMaterial_ = nullptr;
    int passFlags_ = 0;  // kFlag* bits that hold for the whole pass
    std::chrono::steady_clock::time_point passMark_;
};

}  // namespace sh::gl
