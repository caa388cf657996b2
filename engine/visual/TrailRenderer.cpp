/*
 * Draws the path kept by a TrailRibbon as a strip that faces the camera. LateUpdate feeds the
 * ribbon the object's position and the game time; Draw then turns its samples into two vertices
 * each and two triangles per segment, rebuilt for each view because the sideways direction depends
 * on the eye.
 */
#include "engine/visual/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/visual/RenderResources.h"

namespace sh {

// The points are not copied, since they describe where the other object has been.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Drawable(other),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      color(other.color),
      material(other.material) {
    ribbon_.time = other.ribbon_.time;
    ribbon_.minVertexDistance = other.ribbon_.minVertexDistance;
    ribbon_.emitting = other.ribbon_.emitting;
}

void TrailRenderer::LateUpdate() {
    ribbon_.Update(transform()->position(), Behaviour::time().time);
}

void TrailRenderer::Draw(DrawContext& ctx) {
    const auto& path = ribbon_.Path();
    if (path.size() < 2) return;
    const Vec3 eye = ctx.view.position;
    mesh_.vertices.resize(path.size() * 2);
    mesh_.indices.resize((path.size() - 1) * 6);
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec3 p = path[i].position;
        // The tangent runs between both neighbours, which smooths the bends; at the ends the point
        // stands in for its missing neighbour.
        const Vec3 prev = path[i > 0 ? i - 1 : 0].position,
                   next = path[i + 1 < path.size() ? i + 1 : i].position;
        Vec3 tangent = (next - prev).Normalized();
        Vec3 toEye = ctx.view.orthographic ? -ctx.view.Forward() : (eye - p).Normalized();
        Vec3 side = Cross(tangent, toEye).Normalized();
        // A unit vector has a squared length of 1, so less than 0.5 means the cross product had no
        // direction, as when the path runs straight at the eye.
        if (side.LengthSq() < 0.5f) side = ctx.view.Right();
        const float age = path[i].age;
        const float half = 0.5f * Lerp(startWidth, endWidth, age);
        const uint32_t col = PackColor(color.Evaluate(age));
        mesh_.vertices[i * 2] = {p - side * half, toEye, {age, 0}, col};
        mesh_.vertices[i * 2 + 1] = {p + side * half, toEye, {age, 1}, col};
    }
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const uint32_t a = uint32_t(i * 2);
        uint32_t* idx = &mesh_.indices[i * 6];
        idx[0] = a;
        idx[1] = a + 1;
        idx[2] = a + 3;
        idx[3] = a;
        idx[4] = a + 3;
        idx[5] = a + 2;
    }
    const MeshHandle mesh = ctx.resources.DynamicMesh(RenderResources::SlotKey(ownerId(), 0), mesh_);
    if (!mesh.Valid()) return;
    const Material& m = material ? *material : ctx.resources.SpriteMaterial({}, BlendMode::Transparent);
    // The vertices are already in world space, so the object's own matrix must not be applied
    // again.
    ctx.renderer.Submit(mesh, m, Mat4::Identity(), Color::White(), uint32_t(gameObject()->layer()));
}

}  // namespace sh
