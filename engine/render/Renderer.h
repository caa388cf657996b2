#pragma once
// The renderer's interface. Each frame the caller submits cameras, the light, the hole and
// (mesh, material, model matrix) items plus 2D quads; EndFrame sorts and draws them.
// BeginFrame forgets the last frame's cameras, light, hole, items and quads; the
// environment (ambient, fog, sky) stays until set again. GlRenderer draws with OpenGL;
// NullRenderer draws nothing, for headless runs. Resources (meshes, textures) live until
// destroyed.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Hole.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTypes.h"

namespace sh {

struct DrawItem {
    MeshHandle mesh;
    const Material* material = nullptr;
    Mat4 model;
    uint32_t tint = 0xFFFFFFFFu;  // PackColor; multiplies the material colour
    uint32_t layer = 0;           // 0..31, matched against Camera::cullingMask
    bool operator==(const DrawItem&) const = default;  // the same material object, not its contents
};

// Everything submitted for one frame.
struct FrameData {
    int width = 0;
    int height = 0;
    std::vector<Camera> cameras;
    DirectionalLight light;
    bool hasLight = false;
    Environment environment;
    HoleDesc hole;
    std::vector<DrawItem> items;
};

// Milliseconds per pass of the last frame, when pass timing is on (the renderer then waits
// for the GPU at each pass's end, which costs a little overlap; for measurements only).
struct PassTimes {
    double clear = 0, shadow = 0, opaque = 0, hole = 0, sky = 0;
    double transparent = 0;  // the hole's ring and the transparent items
    double upscale = 0;      // a scaled scene drawn up to the frame's size
    double canvas = 0, resolve = 0;
};

struct FrameStats {
    int cameras = 0;
    int items = 0;      // submitted
    int drawCalls = 0;  // 3D and 2D, all passes
    int instances = 0;  // drawn 3D instances, all passes
    int triangles = 0;  // 3D and 2D, all passes
    int uiBatches = 0;
    PassTimes passMs;  // all zero unless pass timing is on
    // The 3D scene was the last frame's and shown again from its own target, not drawn
    // (drawCalls, instances and triangles are then the interface's alone).
    bool sceneReused = false;
};

struct MeshInfo {
    Bounds bounds;
    Vec3 sphereCenter;
    float sphereRadius = 0;
    uint32_t indexCount = 0;
    MeshUsage usage = MeshUsage::Static;
    MeshHandle coarse;  // the upload of MeshData::coarse, if the mesh had one
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Resources. Bad data gives an invalid handle and a logged error. The data's coarse
    // version, if any, is uploaded with it and goes with it.
    MeshHandle CreateMesh(const MeshData& data, MeshUsage usage = MeshUsage::Static);
    // Replaces a mesh's contents (particles, trails rewrite dynamic meshes every frame);
    // a coarse version made at creation is dropped.
    bool UpdateMesh(MeshHandle mesh, const MeshData& data);
    void DestroyMesh(MeshHandle mesh);
    const MeshInfo* FindMesh(MeshHandle mesh) const;

    // `pixels` may be null (contents undefined until updated); rows top first.
    TextureHandle CreateTexture(const TextureDesc& desc, const void* pixels);
    // Rewrites the sub-rectangle (x, y, width, height), e.g. a glyph added to an atlas.
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const void* pixels);
    void DestroyTexture(TextureHandle texture);
    const TextureDesc* FindTexture(TextureHandle texture) const;

    // Frame. Sizes are the frame's pixels (the letter-boxed game area).
    void BeginFrame(int width, int height);
    // Clip planes that cannot work (near <= 0, far <= near) and empty viewports are fixed up
    // with a warning.
    void AddCamera(const Camera& camera);
    void SetLight(const DirectionalLight& light);
    void SetEnvironment(const Environment& environment);
    void SetHole(const HoleDesc& hole);
    // The material is read at EndFrame, so it must live until then (shared materials do).
    void Submit(MeshHandle mesh, const Material& material, const Mat4& model, Color tint = Color::White(),
                uint32_t layer = 0);
    void Submit(MeshHandle, const Material&&, const Mat4&, Color = Color::White(), uint32_t = 0) = delete;
    // Many copies of one mesh; drawn as one instanced call per camera pass.
    void SubmitInstanced(MeshHandle mesh, const Material& material, std::span<const Mat4> models,
                         std::span<const Color> tints = {}, uint32_t layer = 0);
    Canvas2D& Canvas() { return canvas_; }
    void EndFrame();

    // The last finished frame as RGBA8, rows top first. False when there is nothing to read.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Shows the last frame in `target` of the window's default framebuffer, black around it.
    virtual void Present(int windowWidth, int windowHeight, const ScreenRect& target) {}
    // Where the frames that follow are drawn. By default into the renderer's own offscreen frame,
    // which Present then shows and ReadPixels reads. With a window output, a renderer that can
    // draws a frame of `target`'s size straight into `target` of the window's default framebuffer,
    // black round it: Present then has nothing left to do, and ReadPixels reads the frame from the
    // window, which holds it only until the window is swapped. GlRenderer does so when its scene
    // is scaled (drawn in a target of its own, then scaled up into the window under the canvas).
    void SetWindowOutput(int windowWidth, int windowHeight, const ScreenRect& target) {
        windowOutput_ = {true, windowWidth, windowHeight, target};
    }
    void ClearWindowOutput() { windowOutput_ = {}; }
    // The last frame went straight into the window.
    virtual bool DrewIntoWindow() const { return false; }
    virtual bool IsHeadless() const = 0;
    // Blocks until the GPU has finished all drawing so far; for measurements.
    virtual void Finish() {}
    // Measures each pass of the following frames into FrameStats::passMs (benchmarks).
    void SetPassTiming(bool on) { passTiming_ = on; }
    bool PassTiming() const { return passTiming_; }

    const FrameData& Frame() const { return frame_; }
    const FrameStats& Stats() const { return stats_; }

protected:
    struct WindowOutput {
        bool set = false;
        int width = 0, height = 0;
        ScreenRect target;
    };
    const WindowOutput& WindowOutputFor() const { return windowOutput_; }

    virtual bool UploadMesh(uint32_t id, const MeshData& data, MeshUsage usage, bool isNew) = 0;
    virtual void ReleaseMesh(uint32_t id) = 0;
    virtual bool UploadTexture(uint32_t id, const TextureDesc& desc, const void* pixels) = 0;
    virtual bool UpdateTextureRegion(uint32_t id, const TextureDesc& desc, int x, int y, int width,
                                     int height, const void* pixels) = 0;
    virtual void ReleaseTexture(uint32_t id) = 0;
    // Draws `frame` and the canvas; fills `stats` beyond the submission counts.
    virtual void Render(const FrameData& frame, const Canvas2D& canvas, FrameStats& stats) = 0;

private:
    bool CheckDrawable(MeshHandle mesh);

    FrameData frame_;
    FrameStats stats_;
    Canvas2D canvas_;
    bool inFrame_ = false;
    bool passTiming_ = false;
    bool warnedCamera_ = false;
    WindowOutput windowOutput_;
    uint32_t nextMesh_ = 1;
    uint32_t nextTexture_ = 1;
    std::unordered_map<uint32_t, MeshInfo> meshes_;
    std::unordered_map<uint32_t, TextureDesc> textures_;
    std::unordered_set<uint32_t> warnedMeshes_;
};

}  // namespace sh
