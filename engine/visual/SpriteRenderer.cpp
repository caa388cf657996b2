/*
 * Draws one textured quad for each Draw call. A sprite that shows its whole texture unflipped
 * shares the unit quad held by the render resources; otherwise its uv region is written into quad_
 * and uploaded under a key made from this component's id. Either mesh then gets its size, pivot
 * and facing from WorldMatrix.
 */
#include "engine/visual/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/visual/RenderResources.h"

namespace sh {

void SpriteRenderer::SetSprite(TextureHandle texture, Vec2 uvMin, Vec2 uvMax) {
    texture_ = texture;
    uvMin_ = uvMin;
    uvMax_ = uvMax;
}

bool SpriteRenderer::FullQuad() const {
    return uvMin_ == Vec2{0, 0} && uvMax_ == Vec2{1, 1} && !flipX && !flipY;
}

Mat4 SpriteRenderer::WorldMatrix(const Camera& view) const {
    const Transform* t = transform();
    // The unit quad's centre relative to the pivot, in quad units.
    const Vec3 offset{(0.5f - pivot.x) * size.x, (pivot.y - 0.5f) * size.y, 0};
    // Pivot (0, 0) with size (2, 1) gives the offset (1, -0.5): the centre lies right of and below
    // the Transform, so the quad's top-left corner sits on it.
    const Mat4 local = Mat4::TRS(offset, Quat(), {size.x, size.y, 1});
    if (facing == SpriteFacing::Flat) return t->localToWorldMatrix() * local;
    const Vec3 s = t->lossyScale();
    return Mat4::TRS(t->position(), view.rotation, {s.x, s.y, 1}) * local;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    MeshHandle mesh;
    if (FullQuad()) {
        mesh = ctx.resources.UnitQuad();
    } else {
        Vec2 a = uvMin_, b = uvMax_;
        // Swapping the uv ends mirrors the picture while the corners and their winding stay put.
        if (flipX) std::swap(a.x, b.x);
        if (flipY) std::swap(a.y, b.y);
        const Vec3 n{0, 0, -1};
        quad_.vertices = {{{-0.5f, 0.5f, 0}, n, {a.x, a.y}},
                          {{0.5f, 0.5f, 0}, n, {b.x, a.y}},
                          {{0.5f, -0.5f, 0}, n, {b.x, b.y}},
                          {{-0.5f, -0.5f, 0}, n, {a.x, b.y}}};
        quad_.indices = {0, 2, 1, 0, 3, 2};
        mesh = ctx.resources.DynamicMesh(RenderResources::SlotKey(ownerId(), 0), quad_);
    }
    if (!mesh.Valid()) return;
    const Material& m = material ? *material : ctx.resources.SpriteMaterial(texture_, blend);
    ctx.renderer.Submit(mesh, m, WorldMatrix(ctx.view), color, uint32_t(gameObject()->layer()));
}

}  // namespace sh
