/*
 * Records 2D drawing as one growing vertex array plus batches that point to ranges of it, ready to
 * be replayed in order. A draw takes the scissor and mask depth on top of the stacks when it is
 * submitted, and extends the last batch if its state matches. Masks are recorded as geometry of
 * their own, once when pushed and again when popped. Pushes and pops must balance before Clear,
 * which starts the next frame empty.
 */
#include "engine/render/Canvas2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/MeshData.h"

namespace sh {

namespace {
// Rects that don't overlap give zero width or height, never a negative size. For example, x spans
// 0..100 and 80..120 leave x = 80, width 20.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void Canvas2D::SetAlphaTextureQuery(AlphaTextureQuery query, const void* context) {
    alphaQuery_ = query;
    alphaContext_ = context;
}

uint32_t Canvas2D::FlagsFor(TextureHandle texture, bool grayscale) const {
    uint32_t flags = grayscale ? kFlagGrayscale : 0;
    if (texture.Valid() && alphaQuery_ && alphaQuery_(alphaContext_, texture)) flags |= kFlagAlphaTexture;
    return flags;
}

// Call this before appending vertices, because a new batch takes the current vertex count as its
// start. The reference points into batches_ and lasts only until the next batch is added. Mask
// batches are never merged, so each push or pop stays a separate step.
Batch2D& Canvas2D::BatchFor(Batch2D::Kind kind, TextureHandle texture) {
    std::optional<ScreenRect> scissor;
    if (!scissors_.empty()) scissor = scissors_.back();
    const int depth = int(masks_.size());
    if (kind == Batch2D::Kind::Draw && !batches_.empty()) {
        Batch2D& last = batches_.back();
        if (last.kind == kind && last.texture == texture && last.scissor == scissor &&
            last.maskDepth == depth)
            return last;
    }
    Batch2D b;
    b.kind = kind;
    b.texture = texture;
    b.scissor = scissor;
    b.maskDepth = depth;
    b.firstVertex = uint32_t(vertices_.size());
    batches_.push_back(b);
    return batches_.back();
}

void Canvas2D::AppendQuadVertices(const Quad2D& q, uint32_t flags) {
    const ScreenRect& r = q.rect;
    const Vec2 pivot{r.x + r.width * q.pivot.x, r.y + r.height * q.pivot.y};
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vec2 uvs[4] = {
        q.uvTopLeft, {q.uvBottomRight.x, q.uvTopLeft.y}, q.uvBottomRight, {q.uvTopLeft.x, q.uvBottomRight.y}};
    const float a = q.rotation * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    const uint32_t color = PackColor(q.color);
    Vertex2D v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = corners[i];
        if (q.rotation != 0) {
            const Vec2 d = p - pivot;  // y down, so this turns clockwise on screen
            // At 90 degrees an offset of (1, 0) becomes (0, 1), so what was right of the pivot
            // ends up below it.
            p = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
        v[i] = {p, uvs[i], color, flags};
    }
    // Two triangles share the diagonal from top-left to bottom-right. Vertices are repeated
    // because batches count plain vertices, with no index list.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
}

void Canvas2D::DrawQuad(const Quad2D& quad) {
    if (quad.color.a <= 0.0f) return;
    // Scissors are stored already intersected, so an empty top rect means nothing can show,
    // whatever is below it on the stack.
    if (!scissors_.empty() && (scissors_.back().width <= 0 || scissors_.back().height <= 0)) return;
    Batch2D& b = BatchFor(Batch2D::Kind::Draw, quad.texture);
    AppendQuadVertices(quad, FlagsFor(quad.texture, quad.grayscale));
    b.vertexCount += 6;
}

void Canvas2D::DrawTriangles(std::span<const Vertex2D> vertices, TextureHandle texture) {
    // Rounds down to whole triangles: 8 vertices draw 6.
    const size_t n = vertices.size() - vertices.size() % 3;
    if (n == 0) return;
    if (n != vertices.size())
        Log::Warning("canvas: ", vertices.size(), " vertices is not whole triangles; extra ignored");
    Batch2D& b = BatchFor(Batch2D::Kind::Draw, texture);
    const uint32_t textureFlag = FlagsFor(texture, false);
    for (size_t i = 0; i < n; ++i) {
        Vertex2D v = vertices[i];
        // Only the grayscale bit is taken from the caller. The alpha bit depends on the texture,
        // so a stale one in the vertex is dropped.
        v.flags = (v.flags & kFlagGrayscale) | textureFlag;
        vertices_.push_back(v);
    }
    b.vertexCount += uint32_t(n);
}

void Canvas2D::PushScissor(ScreenRect rect) {
    rect.width = std::max(0.0f, rect.width);
    rect.height = std::max(0.0f, rect.height);
    // Storing the intersection keeps the top entry sufficient by itself, and popping restores the
    // outer rect without recomputing it.
    scissors_.push_back(scissors_.empty() ? rect : Intersect(scissors_.back(), rect));
}

void Canvas2D::PopScissor() {
    if (scissors_.empty()) {
        Log::Warning("canvas: PopScissor without a matching PushScissor");
        return;
    }
    scissors_.pop_back();
}

void Canvas2D::PushStencilMask(const Quad2D& shape) {
    Batch2D& b = BatchFor(Batch2D::Kind::PushMask, shape.texture);
    AppendQuadVertices(shape, FlagsFor(shape.texture, false));
    b.vertexCount = 6;
    // Pushed after BatchFor so that the batch records the depth outside this mask. Draws that
    // follow see a depth one higher and start a new batch.
    masks_.push_back(shape);
}

void Canvas2D::PopStencilMask() {
    if (masks_.empty()) {
        Log::Warning("canvas: PopStencilMask without a matching PushStencilMask");
        return;
    }
    // A copy, since pop_back destroys the stored quad, and its shape is still needed to emit the
    // same geometry again.
    const Quad2D shape = masks_.back();
    masks_.pop_back();
    Batch2D& b = BatchFor(Batch2D::Kind::PopMask, shape.texture);
    b.maskDepth = int(masks_.size());  // the depth it returns to
    AppendQuadVertices(shape, FlagsFor(shape.texture, false));
    b.vertexCount = 6;
}

void Canvas2D::Clear() {
    vertices_.clear();
    batches_.clear();
    if (!scissors_.empty() || !masks_.empty())
        Log::Warning("canvas: frame ended with ", scissors_.size(), " scissor(s) and ", masks_.size(),
                     " mask(s) still pushed");
    // Dropping leftovers keeps an unmatched push from clipping the next frame.
    scissors_.clear();
    masks_.clear();
}

}  // namespace sh
