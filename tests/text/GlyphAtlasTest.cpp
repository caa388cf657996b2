/*
 * Checks how glyph images are packed into one growing texture and how the cache above it lives
 * with limited room. The atlas hands out rectangles, takes pixels for them and reports through
 * TakeUpdate what changed since the last call, which also resets that record. The cache rasterises
 * a glyph into such a rectangle on first request and returns the same one afterwards. When the
 * atlas is full at its largest size it is cleared, which ends the validity of rectangles handed
 * out before.
 */
#include <gtest/gtest.h>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/GlyphCache.h"
#include "tests/text/TextTestSupport.h"

namespace sh {
namespace {

// The right and bottom edges are exclusive, so neighbours that touch do not overlap: with x 0 and
// width 5 next to x 5, the test 5 < 5 fails.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(GlyphAtlas, AllocationsDoNotOverlapAndGrowTheImage) {
    GlyphAtlas atlas(64, 16, 128);
    EXPECT_TRUE(atlas.TakeUpdate().resized);  // the first upload is the whole image
    std::vector<AtlasRect> rects;
    const uint64_t generation = atlas.Generation();
    // Forty rectangles of at least 5x6 cover 1200 pixels, more than the 1024 of the initial 64x16
    // image, so the atlas has to grow on the way.
    for (int i = 0; i < 40; ++i) {
        auto r = atlas.Allocate(5 + i % 7, 6 + i % 5);
        ASSERT_TRUE(r.has_value()) << i;
        EXPECT_LE(r->x + r->w, atlas.Width());
        EXPECT_LE(r->y + r->h, atlas.Height());
        for (const AtlasRect& other : rects) EXPECT_FALSE(Overlap(*r, other)) << i;
        rects.push_back(*r);
    }
    EXPECT_GT(atlas.Height(), 16);
    EXPECT_GT(atlas.Generation(), generation);  // growing changes texture coordinates
    // Growth is reported once; taking the update clears the flag.
    EXPECT_TRUE(atlas.TakeUpdate().resized);
    EXPECT_FALSE(atlas.TakeUpdate().resized);
}

TEST(GlyphAtlas, FullAtItsLargestRefusesAndClearStartsOver) {
    // The second shelf does not fit in 16 rows, so reaching four also needs the growth to 32. A
    // third column would need 33 of the 32 pixels, gaps included.
    GlyphAtlas atlas(32, 16, 32);
    int placed = 0;
    while (atlas.Allocate(10, 10)) ++placed;
    EXPECT_EQ(placed, 4);  // with the gap each takes 11x11: two per shelf, two shelves
    EXPECT_FALSE(atlas.Allocate(40, 4).has_value());  // wider than the image
    atlas.Clear();
    EXPECT_EQ(atlas.Clears(), 1);
    EXPECT_TRUE(atlas.Allocate(10, 10).has_value());
}

TEST(GlyphAtlas, DirtyRectangleIsTheUnionOfWritesSinceLastUpdate) {
    GlyphAtlas atlas(64, 64, 64);
    // Takes away the initial whole-image update, which would otherwise hide the two small writes.
    atlas.TakeUpdate();
    const std::vector<uint8_t> ink(16, 200);
    const AtlasRect a = *atlas.Allocate(4, 4);
    const AtlasRect b = *atlas.Allocate(4, 4);
    atlas.Write(a, ink.data(), 4);
    atlas.Write(b, ink.data(), 4);
    const AtlasUpdate u = atlas.TakeUpdate();
    EXPECT_FALSE(u.resized);
    EXPECT_EQ(u.dirty.x, std::min(a.x, b.x));
    EXPECT_EQ(u.dirty.x + u.dirty.w, std::max(a.x + a.w, b.x + b.w));
    EXPECT_EQ(atlas.At(b.x + 3, b.y + 3), 200);
    const std::vector<uint8_t> region = atlas.CopyRegion(u.dirty);
    ASSERT_EQ(region.size(), static_cast<size_t>(u.dirty.w * u.dirty.h));
    // The copied region is packed with rows of dirty.w bytes, so atlas positions are first made
    // relative to the corner of the dirty rectangle.
    EXPECT_EQ(region[(b.y - u.dirty.y) * u.dirty.w + (b.x - u.dirty.x)], 200);
    EXPECT_TRUE(atlas.TakeUpdate().dirty.Empty());
}

TEST(GlyphCache, RasterisesOnceAndRefillsAfterTheAtlasFills) {
    const FontChain& fonts = testing::SystemText().Fonts();
    ASSERT_FALSE(fonts.Empty());
    const std::u32string letters = U"HABCDEFGIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const auto glyphs =
        fonts.Face(0).Shape(letters, 0, letters.size(), MakeScriptTag('L', 'a', 't', 'n'), false, "");
    // One glyph per letter is needed for glyphs[0] to be the H that the checks below look at.
    ASSERT_EQ(glyphs.size(), letters.size());
    GlyphAtlas atlas(128, 32, 64);
    GlyphCache cache(fonts, atlas);
    const CachedGlyph h = cache.Get(0, glyphs[0].glyph, 40, 0.0f);
    ASSERT_FALSE(h.rect.Empty());
    // The middle of an H is its crossbar.
    EXPECT_GT(atlas.At(h.rect.x + h.rect.w / 2, h.rect.y + h.rect.h / 2), 128);
    EXPECT_EQ(cache.Get(0, glyphs[0].glyph, 40, 0.0f).rect, h.rect);
    const CachedGlyph outline = cache.Get(0, glyphs[0].glyph, 40, 3.0f);
    EXPECT_GE(outline.rect.w, h.rect.w + 5);  // the stroke grows the glyph on both sides
    EXPECT_LT(outline.left, h.left);
    // Far more distinct glyphs than fit: the atlas is cleared and keeps serving.
    for (const ShapedGlyph& g : glyphs) EXPECT_FALSE(cache.Get(0, g.glyph, 40, 0.0f).rect.Empty()) << g.glyph;
    // After a clear, the space held by h and outline can belong to other glyphs, so neither is
    // looked up in the atlas again.
    EXPECT_GT(atlas.Clears(), 0);
}

}  // namespace
}  // namespace sh
