/*
 * Drives the 2D canvas by hand and inspects the batches and vertices it records, with no graphics
 * context. Each quad becomes six vertices, and a new batch starts when texture, scissor or mask
 * state differs from the batch before. Scissors and stencil masks are stacks, so every push needs
 * its pop. Most tests use a bare canvas; the one on flags goes through a null renderer, since
 * there the texture's format matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/NullRenderer.h"

namespace sh {
namespace {

// An empty handle stands for an untextured quad.
Quad2D Rect(float x, float y, float w, float h, TextureHandle t = {}) {
    Quad2D q;
    q.rect = {x, y, w, h};
    q.texture = t;
    return q;
}

// The first two quads share a batch of 12 vertices, the third takes 6, so the third batch starts
// at vertex 18. Five quads make 30 vertices in all. Merging the later quad of texture a into the
// first batch would change what covers what.
TEST(Canvas2D, BatchesRunsOfOneStateInSubmissionOrder) {
    Canvas2D c;
    const TextureHandle a{1}, b{2};
    c.DrawQuad(Rect(0, 0, 10, 10, a));
    c.DrawQuad(Rect(10, 0, 10, 10, a));  // joins
    c.DrawQuad(Rect(20, 0, 10, 10, b));  // new texture
    c.DrawQuad(Rect(30, 0, 10, 10, a));  // back to a: order is kept, so a new batch
    c.PushScissor({0, 0, 50, 50});
    c.DrawQuad(Rect(40, 0, 10, 10, a));  // scissor changes the state
    c.PopScissor();
    ASSERT_EQ(c.Batches().size(), 4u);
    EXPECT_EQ(c.Batches()[0].vertexCount, 12u);
    EXPECT_EQ(c.Batches()[1].texture, b);
    EXPECT_EQ(c.Batches()[2].firstVertex, 18u);
    EXPECT_FALSE(c.Batches()[2].scissor.has_value());
    ASSERT_TRUE(c.Batches()[3].scissor.has_value());
    EXPECT_EQ(c.Vertices().size(), 30u);
}

TEST(Canvas2D, NestedScissorsIntersectAndUnbalancedPopsWarn) {
    LogCapture log;
    Canvas2D c;
    c.PushScissor({0, 0, 100, 100});
    c.PushScissor({50, 80, 100, 100});
    c.DrawQuad(Rect(0, 0, 10, 10));
    ASSERT_TRUE(c.Batches().back().scissor.has_value());
    // The overlap runs from x 50 to 100 and from y 80 to 100, hence 50 by 20.
    EXPECT_EQ(*c.Batches().back().scissor, (ScreenRect{50, 80, 50, 20}));
    c.PushScissor({500, 500, 10, 10});  // disjoint: nothing can show
    c.DrawQuad(Rect(0, 0, 10, 10));
    // Still the six vertices of the first quad: under an empty scissor a quad is dropped rather
    // than recorded.
    EXPECT_EQ(c.Vertices().size(), 6u);
    c.PopScissor();
    c.PopScissor();
    c.PopScissor();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Three pushes have had their three pops, so this pop and the mask pop below each find an
    // empty stack and warn once.
    c.PopScissor();
    c.PopStencilMask();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(Canvas2D, MasksNestAndEachPopReturnsToTheDepthBefore) {
    Canvas2D c;
    c.PushStencilMask(Rect(0, 0, 100, 100));
    c.DrawQuad(Rect(10, 10, 10, 10));
    c.PushStencilMask(Rect(5, 5, 50, 50));
    c.DrawQuad(Rect(10, 10, 10, 10));
    c.PopStencilMask();
    c.DrawQuad(Rect(10, 10, 10, 10));
    c.PopStencilMask();
    c.DrawQuad(Rect(10, 10, 10, 10));
    using K = Batch2D::Kind;
    // A push carries the depth before it and a pop the depth it returns to, so a matching pair has
    // the same number: the inner pair is 1 and 1, the outer 0 and 0. Draws carry the number of
    // masks round them.
    const std::vector<std::pair<K, int>> expected = {{K::PushMask, 0}, {K::Draw, 1},    {K::PushMask, 1},
                                                     {K::Draw, 2},     {K::PopMask, 1}, {K::Draw, 1},
                                                     {K::PopMask, 0},  {K::Draw, 0}};
    ASSERT_EQ(c.Batches().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.Batches()[i].kind, expected[i].first) << i;
        EXPECT_EQ(c.Batches()[i].maskDepth, expected[i].second) << i;
    }
    EXPECT_EQ(c.MaskDepth(), 0);
}

TEST(Canvas2D, RotationTurnsClockwiseAboutThePivot) {
    Canvas2D c;
    Quad2D q = Rect(0, 0, 20, 10);
    q.rotation = 90;
    q.pivot = {0, 0};
    c.DrawQuad(q);
    // The top-right corner (20, 0) turns to (0, 20): clockwise with y down.
    const Vertex2D& topRight = c.Vertices()[1];
    EXPECT_NEAR(topRight.position.x, 0, 1e-4);
    EXPECT_NEAR(topRight.position.y, 20, 1e-4);
    EXPECT_EQ(topRight.uv, Vec2(1, 0));
}

TEST(Canvas2D, FlagsComeFromTheQuadAndTheTextureFormat) {
    NullRenderer r;
    const TextureHandle alpha = r.CreateTexture({4, 4, TextureFormat::Alpha8}, nullptr);
    const TextureHandle rgba = r.CreateTexture({4, 4, TextureFormat::Rgba8}, nullptr);
    r.BeginFrame(100, 100);
    Quad2D q = Rect(0, 0, 10, 10, alpha);
    q.grayscale = true;
    r.Canvas().DrawQuad(q);
    r.Canvas().DrawQuad(Rect(0, 0, 10, 10, rgba));
    const auto& v = r.Canvas().Vertices();
    EXPECT_EQ(v[0].flags, Canvas2D::kFlagGrayscale | Canvas2D::kFlagAlphaTexture);
    // Vertex 6 is the first of the second quad, which is neither grey nor alpha-only.
    EXPECT_EQ(v[6].flags, 0u);
    r.EndFrame();
}

}  // namespace
}  // namespace sh
