#include "engine/visual/SceneRenderer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/Drawable.h"
#include "engine/visual/LightComponent.h"
#include "engine/visual/MeshRenderer.h"

namespace sh {

namespace {
bool InWorld(const Behaviour* b, const World& world) { return &b->world() == &world && b->isActiveAndEnabled(); }

Camera DefaultView() {
    Camera c;
    c.position = {0, 0, -10};
    return c;
}
}  // namespace

SceneRenderer::SceneRenderer(Renderer& renderer) : renderer_(renderer), resources_(renderer) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Render(World& world, int width, int height) {
    renderer_.BeginFrame(width, height);
    Submit(world);
    renderer_.EndFrame();
}

void SceneRenderer::Submit(World& world) {
    ++frame_;
    stats_ = {};
    const int width = renderer_.Frame().width, height = renderer_.Frame().height;

    for (CameraComponent* c : Registry<CameraComponent>::Items()) {
        if (!InWorld(c, world)) continue;
        c->SetPixelSize(width, height);
        renderer_.AddCamera(c->ToCamera());
        ++stats_.cameras;
    }

    Environment env = environment_;
    for (LightComponent* l : Registry<LightComponent>::Items()) {
        if (!InWorld(l, world)) continue;
        renderer_.SetLight(l->ToLight());
        if (l->setsAmbient) env.ambient = l->ambient;
        stats_.light = true;
        break;
    }
    renderer_.SetEnvironment(env);
    if (hole_.enabled) renderer_.SetHole(hole_);

    SubmitMeshRenderers(world);

    const CameraComponent* main = CameraComponent::Main(world);
    const Camera view = main ? main->ToCamera() : DefaultView();
    DrawContext ctx{renderer_, resources_, view, text_};
    // Index loop: a Draw never enables components, but stays safe if one does.
    const auto& drawables = Registry<Drawable>::Items();
    for (size_t i = 0; i < drawables.size(); ++i) {
        Drawable* d = drawables[i];
        if (!InWorld(d, world)) continue;
        d->Draw(ctx);
        ++stats_.drawables;
    }
    resources_.EndFrame();
}

const Material* SceneRenderer::Effective(const Material* base, bool cast, bool receive) {
    const bool dropCast = !cast && base->castShadows, dropReceive = !receive && base->receiveShadows;
    if (!dropCast && !dropReceive) return base;
    const uint64_t key = reinterpret_cast<uintptr_t>(base) * 4 + (dropCast ? 1 : 0) + (dropReceive ? 2 : 0);
    Variant& v = variants_[key];
    if (!v.material) v.material = std::make_unique<Material>();
    if (v.frame != frame_) {
        // Refreshed once a frame so changes to the shared material carry over.
        *v.material = *base;
        if (dropCast) v.material->castShadows = false;
        if (dropReceive) v.material->receiveShadows = false;
        v.frame = frame_;
    }
    return v.material.get();
}

void SceneRenderer::SubmitMeshRenderers(World& world) {
    entries_.clear();
    renderers_.clear();
    for (MeshRenderer* r : Registry<MeshRenderer>::Items()) {
        if (!InWorld(r, world)) continue;
        const MeshHandle mesh = r->meshData() ? resources_.StaticMesh(r->meshData()) : r->meshHandle();
        if (!mesh.Valid()) continue;
        const Material* base = r->sharedMaterial() ? r->sharedMaterial().get() : &resources_.DefaultMaterial();
        const Material* material = Effective(base, r->castShadows, r->receiveShadows);
        const uint32_t layer = uint32_t(std::clamp(r->gameObject()->layer(), 0, 31));
        entries_.push_back({mesh, material, layer, uint32_t(renderers_.size())});
        renderers_.push_back(r);
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.mesh.id != b.mesh.id) return a.mesh.id < b.mesh.id;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.index < b.index;
    });
    for (size_t begin = 0; begin < entries_.size();) {
        const Entry& first = entries_[begin];
        size_t end = begin;
        models_.clear();
        tints_.clear();
        while (end < entries_.size() && entries_[end].mesh == first.mesh && entries_[end].material == first.material &&
               entries_[end].layer == first.layer) {
            MeshRenderer* r = renderers_[entries_[end].index];
            models_.push_back(r->transform()->localToWorldMatrix());
            tints_.push_back(r->tint);
            ++end;
        }
        renderer_.SubmitInstanced(first.mesh, *first.material, models_, tints_, first.layer);
        stats_.meshRenderers += int(end - begin);
        ++stats_.groups;
        begin = end;
    }
    if (frame_ % 120 == 0) {
        for (auto it = variants_.begin(); it != variants_.end();)
            it = it->second.frame + 120 < frame_ ? variants_.erase(it) : std::next(it);
    }
}

}  // namespace sh
