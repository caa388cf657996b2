/*
 * Creates renderer meshes, textures and sprite materials on demand and destroys them when they
 * fall out of use. Dynamic meshes and textures are stamped with frame_ on each request, and
 * EndFrame destroys those whose stamp is not the current number before moving it on. Static meshes
 * are instead tied to the lifetime of their MeshData through a weak_ptr and swept every 120
 * frames. The destructor hands back what is left, so the renderer must outlive this object.
 */
#include "engine/visual/RenderResources.h"

#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"

namespace sh {

namespace {
// Compares control blocks, not addresses, which works even after the weak_ptr has expired. The
// weak_ptr keeps its block alive, so new data at the same address is sure to have a different one.
bool SameOwner(const std::weak_ptr<const MeshData>& a, const std::shared_ptr<const MeshData>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

RenderResources::RenderResources(Renderer& renderer) : renderer_(renderer) {
    static uint64_t next = 1;
    // Numbering starts at 1, so 0 is never the id of an instance.
    id_ = next++;
    default_.name = "Default";
}

RenderResources::~RenderResources() {
    for (auto& [key, e] : static_) renderer_.DestroyMesh(e.mesh);
    for (auto& [key, s] : meshes_) renderer_.DestroyMesh(s.mesh);
    for (auto& [key, s] : textures_) renderer_.DestroyTexture(s.texture);
    if (quad_.Valid()) renderer_.DestroyMesh(quad_);
    if (dot_.Valid()) renderer_.DestroyTexture(dot_);
}

MeshHandle RenderResources::StaticMesh(const std::shared_ptr<const MeshData>& data) {
    if (!data) return {};
    auto it = static_.find(data.get());
    if (it != static_.end()) {
        if (SameOwner(it->second.data, data)) return it->second.mesh;
        // The old data is gone and its address reused.
        renderer_.DestroyMesh(it->second.mesh);
        static_.erase(it);
    }
    const MeshHandle mesh = renderer_.CreateMesh(*data);
    // Remembered even when invalid, so bad data is reported once, not every frame.
    static_[data.get()] = {data, mesh};
    return mesh;
}

MeshHandle RenderResources::DynamicMesh(uint64_t key, const MeshData& data) {
    auto it = meshes_.find(key);
    if (it == meshes_.end()) {
        // A failed creation is not stored, unlike in StaticMesh, so the next call with this key
        // tries again.
        const MeshHandle mesh = renderer_.CreateMesh(data, MeshUsage::Dynamic);
        if (!mesh.Valid()) return {};
        it = meshes_.emplace(key, MeshSlot{mesh, frame_}).first;
        return mesh;
    }
    // Stamped before the update, so a slot whose update fails survives this frame and can be
    // rewritten later.
    it->second.frame = frame_;
    if (!renderer_.UpdateMesh(it->second.mesh, data)) return {};
    return it->second.mesh;
}

TextureHandle RenderResources::Texture(uint64_t key, const TextureDesc& desc, const void* pixels,
                                       uint64_t revision) {
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        TextureSlot& s = it->second;
        s.frame = frame_;
        if (s.desc.width == desc.width && s.desc.height == desc.height && s.desc.format == desc.format) {
            // The revision is stored only after a successful upload. If it fails, the old picture
            // is returned and the next call uploads again.
            if (s.revision != revision &&
                renderer_.UpdateTexture(s.texture, 0, 0, desc.width, desc.height, pixels))
                s.revision = revision;
            return s.texture;
        }
        // Sprite materials keyed by this texture's id hold its handle, so they go before the
        // texture does. A change of size or format then falls through to a fresh creation.
        ReleaseTextureMaterials(s.texture);
        renderer_.DestroyTexture(s.texture);
        textures_.erase(it);
    }
    const TextureHandle texture = renderer_.CreateTexture(desc, pixels);
    if (!texture.Valid()) return {};
    textures_.emplace(key, TextureSlot{texture, desc, revision, frame_});
    return texture;
}

MeshHandle RenderResources::UnitQuad() {
    if (quad_.Valid()) return quad_;
    MeshData q;
    const Vec3 n{0, 0, -1};
    q.vertices = {{{-0.5f, 0.5f, 0}, n, {0, 0}},
                  {{0.5f, 0.5f, 0}, n, {1, 0}},
                  {{0.5f, -0.5f, 0}, n, {1, 1}},
                  {{-0.5f, -0.5f, 0}, n, {0, 1}}};
    // Both triangles run counterclockwise with x to the right and y up; the corners are listed
    // from the top-left, clockwise.
    q.indices = {0, 2, 1, 0, 3, 2};
    quad_ = renderer_.CreateMesh(q);
    return quad_;
}

TextureHandle RenderResources::SoftDot() {
    if (dot_.Valid()) return dot_;
    constexpr int kSize = 64;
    std::vector<uint8_t> pixels(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at texel centres, so x runs from -0.984 to 0.984 and the disc is symmetric.
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = Clamp01(1.0f - d);
            // Only alpha is written; the colour bytes stay 255. The smoothstep curve flattens the
            // fade at the centre and the rim: halfway out a is 0.5, giving 255 * 0.25 * 2 = 127.5,
            // stored as 128. Corners lie beyond distance 1 and are clamped to 0.
            pixels[size_t(y * kSize + x) * 4 + 3] = uint8_t(std::lround(255.0f * a * a * (3 - 2 * a)));
        }
    TextureDesc desc;
    desc.width = desc.height = kSize;
    dot_ = renderer_.CreateTexture(desc, pixels.data());
    return dot_;
}

const Material& RenderResources::SpriteMaterial(TextureHandle texture, BlendMode blend) {
    // Four keys per texture: id 5 with blend value 2 gives 22. Blend values must stay below 4, or
    // they run into the next texture's keys, and ReleaseTextureMaterials must cover the same
    // range.
    const uint64_t key = uint64_t(texture.id) * 4 + uint64_t(blend);
    // The map holds pointers, so a returned Material stays in place when the map grows. It lasts
    // until its texture is released.
    auto& slot = spriteMaterials_[key];
    if (!slot) {
        slot = std::make_unique<Material>();
        slot->name = "Sprite";
        slot->texture = texture;
        slot->blend = blend;
        slot->cull = CullMode::None;
        slot->lit = false;
        slot->castShadows = false;
        slot->receiveShadows = false;
    }
    return *slot;
}

void RenderResources::ReleaseTextureMaterials(TextureHandle texture) {
    for (uint64_t b = 0; b < 4; ++b) spriteMaterials_.erase(uint64_t(texture.id) * 4 + b);
}

void RenderResources::EndFrame() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.frame == frame_) {
            ++it;
            continue;
        }
        renderer_.DestroyMesh(it->second.mesh);
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.frame == frame_) {
            ++it;
            continue;
        }
        ReleaseTextureMaterials(it->second.texture);
        renderer_.DestroyTexture(it->second.texture);
        it = textures_.erase(it);
    }
    // Uploads whose data nobody holds any more.
    if (frame_ % 120 == 0) {
        for (auto it = static_.begin(); it != static_.end();) {
            if (!it->second.data.expired()) {
                ++it;
                continue;
            }
            renderer_.DestroyMesh(it->second.mesh);
            it = static_.erase(it);
        }
    }
    // Moves on only after the sweeps, which compare against the number the slots were stamped
    // with.
    ++frame_;
}

}  // namespace sh
