#pragma once
// The 2D layer drawn over the 3D scene: textured quads and triangles in screen pixels
// (origin top-left, y down), drawn in submission order and batched while the texture,
// scissor and mask stay the same.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/RenderTypes.h"

namespace sh {

struct Quad2D {
    ScreenRect rect;
    Vec2 uvTopLeft{0, 0};
    Vec2 uvBottomRight{1, 1};
    Color color = Color::White();
    TextureHandle texture;   // none draws plain colour
    float rotation = 0;      // degrees, clockwise on screen, about the pivot
    Vec2 pivot{0.5f, 0.5f};  // in 0..1 of the rect
    bool grayscale = false;
};

struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    uint32_t color = 0xFFFFFFFFu;  // PackColor
    uint32_t flags = 0;            // Canvas2D::kFlag*
};

// A run of triangles with one state.
struct Batch2D {
    enum class Kind { Draw, PushMask, PopMask };
    Kind kind = Kind::Draw;
    TextureHandle texture;
    std::optional<ScreenRect> scissor;
    int maskDepth = 0;  // masks active while drawing (for PushMask: before it)
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class Canvas2D {
public:
    static constexpr uint32_t kFlagGrayscale = 1;
    static constexpr uint32_t kFlagAlphaTexture = 2;  // texture holds alpha only

    // The renderer tells the canvas which textures hold alpha only.
    using AlphaTextureQuery = bool (*)(const void* context, TextureHandle texture);
    void SetAlphaTextureQuery(AlphaTextureQuery query, const void* context);

    void DrawQuad(const Quad2D& quad);
    // Free triangles (three vertices each) with one texture: radial fills, text runs.
    void DrawTriangles(std::span<const Vertex2D> vertices, TextureHandle texture = {});

    // Limits drawing to `rect`, inside any scissor already pushed.
    void PushScissor(ScreenRect rect);
    void PopScissor();
    // Limits drawing to the opaque pixels of `shape` (alpha above a small threshold),
    // inside any mask already pushed.
    void PushStencilMask(const Quad2D& shape);
    void PopStencilMask();

    void Clear();
    const std::vector<Vertex2D>& Vertices() const { return vertices_; }
    const std::vector<Batch2D>& Batches() const { return batches_; }
    int MaskDepth() const { return int(masks_.size()); }

private:
    void AppendQuadVertices(const Quad2D& quad, uint32_t flags);
    uint32_t FlagsFor(TextureHandle texture, bool grayscale) const;
    Batch2D& BatchFor(Batch2D::Kind kind, TextureHandle texture);

    std::vector<Vertex2D> vertices_;
    std::vector<Batch2D> batches_;
    std::vector<ScreenRect> scissors_;  // effective (intersected) rects
    std::vector<Quad2D> masks_;
    AlphaTextureQuery alphaQuery_ = nullptr;
    const void* alphaContext_ = nullptr;
};

}  // namespace sh
