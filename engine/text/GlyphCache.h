#pragma once
// Rasterised glyphs by (face, glyph, pixel size, outline), packed into one atlas. When the atlas
// is full at its largest it is cleared and refilled with what is asked for next.

#include <cstdint>
#include <unordered_map>

#include "engine/text/FontChain.h"
#include "engine/text/GlyphAtlas.h"

namespace sh {

struct CachedGlyph {
    AtlasRect rect;  // empty for glyphs with no ink (spaces) or that could not be rendered
    int left = 0;    // bitmap offset from the pen, pixels, x right
    int top = 0;     // bitmap top above the baseline, pixels, y up
};

class GlyphCache {
public:
    GlyphCache(const FontChain& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {}

    // Pixel sizes are clamped to this range; larger text is drawn scaled.
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 200;

    CachedGlyph Get(int face, uint32_t glyph, int pixelSize, float outlinePx);
    void Clear() { glyphs_.clear(); }
    size_t Size() const { return glyphs_.size(); }

private:
    const FontChain& fonts_;
    GlyphAtlas& atlas_;
    int seenClears_ = 0;
    std::unordered_map<uint64_t, CachedGlyph> glyphs_;
};

}  // namespace sh
