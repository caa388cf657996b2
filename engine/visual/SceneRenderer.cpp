/*
 * Gathers the cameras, a light, the mesh renderers and the other drawables of one World and
 * submits them to the renderer. The Registry lists span all Worlds, so each component is tested
 * with InWorld first. Cameras are handled first, because they need the pixel size before the main
 * camera's view is used for shadows and drawables. Mesh renderers are batched into instanced
 * groups, which persist between frames so that a renderer can find its group again through
 * groupHint_. The resources' EndFrame comes last, since it drops the slots not requested during
 * the frame.
 */
#include "engine/visual/SceneRenderer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowFit.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/Drawable.h"
#include "engine/visual/LightComponent.h"
#include "engine/visual/MeshRenderer.h"

namespace sh {

namespace {
bool InWorld(const Behaviour* b, const World& world) {
    return &b->world() == &world && b->isActiveAndEnabled();
}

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

// Must run after the renderer's BeginFrame, as in Render, because the size is read back from the
// renderer's current frame.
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

    // A copy, so a light's ambient colour applies to this frame only and environment_ keeps its
    // own.
    Environment env = environment_;
    const CameraComponent* main = CameraComponent::Main(world);
    for (LightComponent* l : Registry<LightComponent>::Items()) {
        if (!InWorld(l, world)) continue;
        DirectionalLight light = l->ToLight();
        // Without a main camera there is no view to fit, and the light keeps its own
        // shadowDistance.
        if (l->shadowGroundHeight && main)
            light.shadowDistance = GroundShadowDistance(main->ToCamera(), main->aspect(), *l->shadowGroundHeight,
                                                        l->shadowReachAbove, light.shadowDistance);
        renderer_.SetLight(light);
        if (l->setsAmbient) env.ambient = l->ambient;
        stats_.light = true;
        // The first enabled light of this World in registry order is used and the rest are
        // ignored.
        break;
    }
    renderer_.SetEnvironment(env);
    if (hole_.enabled) renderer_.SetHole(hole_);

    SubmitMeshRenderers(world);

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

// Returns the shared material itself unless a shadow flag must be switched off, and then a private
// copy. A renderer can only remove shadows: flags the material has off stay off.
const Material* SceneRenderer::Effective(const Material* base, bool cast, bool receive) {
    const bool dropCast = !cast && base->castShadows, dropReceive = !receive && base->receiveShadows;
    if (!dropCast && !dropReceive) return base;
    // Multiplying by 4 frees the low two bits for the flags, so one base can have three variants:
    // no cast (1), no receive (2) or neither (3).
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

uint32_t SceneRenderer::GroupFor(MeshRenderer* r, MeshHandle mesh, const Material* material, uint32_t layer) {
    auto same = [&](const Group& g) { return g.mesh == mesh && g.material == material && g.layer == layer; };
    // The hint is only a guess, as groups_ may have been compacted since, so both its range and
    // the group's contents are checked before the linear search.
    if (r->groupHint_ < groups_.size() && same(groups_[r->groupHint_])) return r->groupHint_;
    for (size_t i = 0; i < groups_.size(); ++i)
        if (same(groups_[i])) return r->groupHint_ = uint32_t(i);
    Group g;
    g.mesh = mesh;
    g.material = material;
    g.layer = layer;
    groups_.push_back(g);
    return r->groupHint_ = uint32_t(groups_.size() - 1);
}

void SceneRenderer::SubmitMeshRenderers(World& world) {
    entries_.clear();
    for (Group& g : groups_) {
        g.count = 0;
        g.allWhite = true;
    }
    // In registry order, where siblings tend to sit together: a parent's matrix is reused.
    const Transform* lastParent = nullptr;
    Mat4 parentMatrix;
    for (MeshRenderer* r : Registry<MeshRenderer>::Items()) {
        if (!InWorld(r, world)) continue;
        // A cached handle belongs to the RenderResources that made it, so another instance's id
        // forces a new lookup. An invalid handle is cached too and is not retried until cachedFor_
        // differs again.
        if (r->cachedFor_ != resources_.id()) {
            const std::shared_ptr<const MeshData>& data = r->DrawnData();
            r->cachedMesh_ = data ? resources_.StaticMesh(data) : r->meshHandle();
            r->cachedFor_ = resources_.id();
        }
        const MeshHandle mesh = r->cachedMesh_;
        if (!mesh.Valid()) continue;
        const Material* base =
            r->sharedMaterial() ? r->sharedMaterial().get() : &resources_.DefaultMaterial();
        const Material* material = Effective(base, r->castShadows, r->receiveShadows);
        const uint32_t layer = uint32_t(std::clamp(r->gameObject()->layer(), 0, 31));
        const uint32_t group = GroupFor(r, mesh, material, layer);
        // The reference is taken after GroupFor, which may grow groups_ and move its elements.
        Group& g = groups_[group];
        ++g.count;
        g.frame = frame_;
        g.allWhite = g.allWhite && r->tint == Color::White();

        const Transform* t = r->transform();
        const Mat4 local = Mat4::TRS(t->localPosition(), t->localRotation(), t->localScale());
        Mat4 model = local;
        if (const Transform* p = t->parent()) {
            if (p != lastParent) {
                parentMatrix = p->localToWorldMatrix();
                lastParent = p;
            }
            model = parentMatrix * local;
        }
        entries_.push_back({model, r->tint, group});
    }
    // Counting sort by group: linear, and stable within a group.
    uint32_t offset = 0;
    for (Group& g : groups_) {
        g.offset = offset;
        offset += g.count;
    }
    order_.resize(entries_.size());
    // Each group's offset serves as its write position and ends up at the group's end. Counts 2,
    // 0, 3 start at 0, 2, 2 and finish at 2, 2, 5, which is why the next loop tracks its own
    // begin.
    for (uint32_t i = 0; i < entries_.size(); ++i) order_[groups_[entries_[i].group].offset++] = i;
    uint32_t begin = 0;
    for (Group& g : groups_) {
        // Groups kept from earlier frames may be empty now. Skipping them also means their
        // material pointer, which may be stale, is not followed.
        if (g.count == 0) continue;
        models_.clear();
        tints_.clear();
        for (uint32_t k = begin; k < begin + g.count; ++k) {
            const Entry& e = entries_[order_[k]];
            models_.push_back(e.model);
            // An all-white group is submitted with an empty tint list; otherwise there is one tint
            // for each model.
            if (!g.allWhite) tints_.push_back(e.tint);
        }
        begin += g.count;
        renderer_.SubmitInstanced(g.mesh, *g.material, models_, tints_, g.layer);
        stats_.meshRenderers += int(g.count);
        ++stats_.groups;
    }
    // Variants and groups share one age limit: at frame 240, those last used in frame 119 go and
    // those from 120 stay. A group's use always refreshes its variant as well, so no group
    // outlives the variant it points to.
    if (frame_ % 120 == 0) {
        for (auto it = variants_.begin(); it != variants_.end();)
            it = it->second.frame + 120 < frame_ ? variants_.erase(it) : std::next(it);
        // Groups idle for a while go; hints to them are checked before use.
        groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                                     [&](const Group& g) { return g.frame + 120 < frame_; }),
                      groups_.end());
    }
}

}  // namespace sh
