/*
 * Keeps the tables of meshes and textures and collects a frame's draws, leaving the actual GPU
 * work to virtual hooks such as UploadMesh and Render. Input is checked here before a hook sees
 * it. BeginFrame clears the queue, the submit and set calls fill `frame_`, and EndFrame passes it
 * with the canvas to Render. Draws queued before BeginFrame are therefore lost.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sh {

namespace {
constexpr int kMaxTextureSize = 8192;
constexpr int kMaxFrameSize = 16384;

// The sphere sits at the box centre with half the box diagonal as radius, so it encloses every
// vertex without being the tightest fit. A 2x2x2 box gives 1.73.
void Describe(MeshInfo& info, const MeshData& data) {
    info.bounds = data.ComputeBounds();
    info.sphereCenter = info.bounds.Center();
    info.sphereRadius = info.bounds.Extents().Length();
    info.indexCount = uint32_t(data.indices.size());
}
}  // namespace

Renderer::Renderer() {
    // The callback captures nothing and gets the renderer back through the pointer passed beside
    // it. Unknown textures answer false.
    canvas_.SetAlphaTextureQuery(
        [](const void* self, TextureHandle t) {
            const TextureDesc* d = static_cast<const Renderer*>(self)->FindTexture(t);
            return d && d->format == TextureFormat::Alpha8;
        },
        this);
}

MeshHandle Renderer::CreateMesh(const MeshData& data, MeshUsage usage) {
    if (!data.IsValid()) {
        Log::Error("render: mesh rejected: ", data.indices.size(), " indices over ", data.vertices.size(),
                   " vertices are not whole triangles in range");
        return {};
    }
    // The id is used up even if the upload fails, so a failed id is not handed out again.
    const uint32_t id = nextMesh_++;
    if (!UploadMesh(id, data, usage, true)) return {};
    MeshHandle coarse;
    // The coarse mesh becomes an entry of its own through the same checks. If it is rejected its
    // handle stays invalid and the full mesh is still created.
    if (data.coarse && !data.coarse->Empty()) coarse = CreateMesh(*data.coarse, usage);
    MeshInfo& info = meshes_[id];
    info.usage = usage;
    info.coarse = coarse;
    Describe(info, data);
    return {id};
}

bool Renderer::UpdateMesh(MeshHandle mesh, const MeshData& data) {
    auto it = meshes_.find(mesh.id);
    if (it == meshes_.end()) {
        Log::Warning("render: UpdateMesh on unknown mesh ", mesh.id);
        return false;
    }
    if (!data.IsValid()) {
        Log::Error("render: mesh ", mesh.id, " update rejected: indices not whole triangles in range");
        return false;
    }
    // Keeps the usage chosen at creation. On failure the recorded bounds and index count stay as
    // they were.
    if (!UploadMesh(mesh.id, data, it->second.usage, false)) return false;
    Describe(it->second, data);
    // The old coarse mesh shows the previous shape, so it is unlinked and destroyed; after an
    // update the mesh has none.
    if (const MeshHandle coarse = std::exchange(it->second.coarse, {}); coarse.Valid()) DestroyMesh(coarse);
    return true;
}

void Renderer::DestroyMesh(MeshHandle mesh) {
    auto it = meshes_.find(mesh.id);
    if (it == meshes_.end()) return;
    // Copied before the erase, which invalidates `it`. The coarse mesh belongs to this one and
    // goes with it, so its handle must not be used afterwards.
    const MeshHandle coarse = it->second.coarse;
    meshes_.erase(it);
    ReleaseMesh(mesh.id);
    if (coarse.Valid()) DestroyMesh(coarse);
}

// Null for an unknown mesh. The result points into the table, so do not keep it past DestroyMesh.
const MeshInfo* Renderer::FindMesh(MeshHandle mesh) const {
    auto it = meshes_.find(mesh.id);
    return it == meshes_.end() ? nullptr : &it->second;
}

TextureHandle Renderer::CreateTexture(const TextureDesc& desc, const void* pixels) {
    if (desc.width <= 0 || desc.height <= 0 || desc.width > kMaxTextureSize ||
        desc.height > kMaxTextureSize) {
        Log::Error("render: texture size ", desc.width, "x", desc.height, " rejected (1..", kMaxTextureSize,
                   ")");
        return {};
    }
    const uint32_t id = nextTexture_++;
    if (!UploadTexture(id, desc, pixels)) return {};
    // Recorded only once the upload has succeeded, so FindTexture does not report a failed
    // texture.
    textures_[id] = desc;
    return {id};
}

bool Renderer::UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const void* pixels) {
    auto it = textures_.find(texture.id);
    if (it == textures_.end()) {
        Log::Warning("render: UpdateTexture on unknown texture ", texture.id);
        return false;
    }
    const TextureDesc& d = it->second;
    // A region that sticks out is refused whole, not clipped: x = 250 with width 10 ends at 260
    // and fails on a texture 256 wide.
    if (!pixels || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > d.width ||
        y + height > d.height) {
        Log::Warning("render: texture ", texture.id, " update ", width, "x", height, " at ", x, ",", y,
                     " is outside its ", d.width, "x", d.height, " pixels; ignored");
        return false;
    }
    return UpdateTextureRegion(texture.id, d, x, y, width, height, pixels);
}

void Renderer::DestroyTexture(TextureHandle texture) {
    // The erase count makes a second destroy harmless: the hook runs once per texture.
    if (textures_.erase(texture.id) == 0) return;
    ReleaseTexture(texture.id);
}

const TextureDesc* Renderer::FindTexture(TextureHandle texture) const {
    auto it = textures_.find(texture.id);
    return it == textures_.end() ? nullptr : &it->second;
}

void Renderer::BeginFrame(int width, int height) {
    if (inFrame_) Log::Warning("render: BeginFrame while a frame is open; the open frame is dropped");
    // Sizes are forced into 1 to 16384: 20000 becomes 16384 and 0 becomes 1, so Render never gets
    // an empty frame.
    const int w = std::clamp(width, 0, kMaxFrameSize), h = std::clamp(height, 0, kMaxFrameSize);
    if (w != width || h != height || w == 0 || h == 0)
        Log::Warning("render: frame size ", width, "x", height, " out of range; using ", std::max(w, 1), "x",
                     std::max(h, 1));
    frame_.width = std::max(w, 1);
    frame_.height = std::max(h, 1);
    frame_.cameras.clear();
    frame_.items.clear();
    // Light and hole have to be set again every frame, while the environment is not reset and
    // carries over.
    frame_.hasLight = false;
    frame_.hole = {};
    canvas_.Clear();
    inFrame_ = true;
}

void Renderer::AddCamera(const Camera& camera) {
    Camera c = camera;
    // Written as negated comparisons so that NaN counts as bad too.
    const bool badClip = !(c.nearClip > 0.0f) || !(c.farClip > c.nearClip);
    const bool badView = !(c.viewport.width > 0.0f) || !(c.viewport.height > 0.0f);
    if (badClip || badView) {
        if (!warnedCamera_)
            Log::Warning("render: camera with clip planes ", c.nearClip, "..", c.farClip, " and viewport ",
                         c.viewport.width, "x", c.viewport.height, " fixed up (further ones silently)");
        warnedCamera_ = true;
        // The near plane is repaired first because the far plane is derived from it. Near 0 and
        // far 0.005 become 0.01 and 1000.01, but near 0 and far 100 keep the far plane.
        if (!(c.nearClip > 0.0f)) c.nearClip = 0.01f;
        if (!(c.farClip > c.nearClip)) c.farClip = c.nearClip + 1000.0f;
        if (badView) c.viewport = {};
    }
    frame_.cameras.push_back(c);
}

void Renderer::SetLight(const DirectionalLight& light) {
    frame_.light = light;
    frame_.hasLight = true;
}

void Renderer::SetEnvironment(const Environment& environment) {
    frame_.environment = environment;
}
void Renderer::SetHole(const HoleDesc& hole) {
    frame_.hole = hole;
}

bool Renderer::CheckDrawable(MeshHandle mesh) {
    if (meshes_.count(mesh.id)) return true;
    // The insert succeeds only the first time an id is seen, so a bad handle drawn every frame
    // logs once.
    if (warnedMeshes_.insert(mesh.id).second)
        Log::Warning("render: draw of unknown mesh ", mesh.id, " skipped");
    return false;
}

void Renderer::Submit(MeshHandle mesh, const Material& material, const Mat4& model, Color tint,
                      uint32_t layer) {
    if (!CheckDrawable(mesh)) return;
    // Stores the material's address but copies the matrix. The material must stay alive and in
    // place until EndFrame, and changes made to it before then affect this draw.
    frame_.items.push_back({mesh, &material, model, PackColor(tint), std::min(layer, 31u)});
}

void Renderer::SubmitInstanced(MeshHandle mesh, const Material& material, std::span<const Mat4> models,
                               std::span<const Color> tints, uint32_t layer) {
    if (!CheckDrawable(mesh)) return;
    if (!tints.empty() && tints.size() != models.size())
        Log::Warning("render: ", models.size(), " instances with ", tints.size(),
                     " tints; missing tints are white");
    frame_.items.reserve(frame_.items.size() + models.size());
    for (size_t i = 0; i < models.size(); ++i) {
        // With 3 models and 2 tints the third instance is white; surplus tints are ignored.
        const uint32_t tint = i < tints.size() ? PackColor(tints[i]) : 0xFFFFFFFFu;
        frame_.items.push_back({mesh, &material, models[i], tint, std::min(layer, 31u)});
    }
}

void Renderer::EndFrame() {
    if (!inFrame_) {
        Log::Warning("render: EndFrame without BeginFrame; nothing drawn");
        return;
    }
    inFrame_ = false;
    stats_ = {};
    stats_.items = int(frame_.items.size());
    // Counts enabled cameras, though disabled ones are still passed on to Render.
    for (const Camera& c : frame_.cameras) stats_.cameras += c.enabled ? 1 : 0;
    stats_.uiBatches = int(canvas_.Batches().size());
    // The statistics are reset and filled in first, so Render can add to them or overwrite them.
    Render(frame_, canvas_, stats_);
}

}  // namespace sh
