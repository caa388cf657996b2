/*
 * Looks up a glyph by its packed key and, on a miss, rasterises it and copies it into the atlas.
 * When the atlas's clear count differs from seenClears_, the stored rectangles are dropped before
 * the lookup.
 */
#include "engine/text/GlyphCache.h"

#include <cmath>

#include "engine/core/Log.h"

namespace sh {

namespace {
// Bits 56-63 hold the face, 32-55 the glyph, 16-31 the pixel size and 0-15 the outline, each
// masked so it cannot spill into its neighbour.
uint64_t Key(int face, uint32_t glyph, int pixelSize, int outlineQuarters) {
    return (static_cast<uint64_t>(face & 0xFF) << 56) | (static_cast<uint64_t>(glyph & 0xFFFFFF) << 32) |
           (static_cast<uint64_t>(pixelSize & 0xFFFF) << 16) |
           static_cast<uint64_t>(outlineQuarters & 0xFFFF);
}
}  // namespace

CachedGlyph GlyphCache::Get(int face, uint32_t glyph, int pixelSize, float outlinePx) {
    if (atlas_.Clears() != seenClears_) {
        // Someone else cleared the atlas: every rectangle we hold is stale.
        glyphs_.clear();
        seenClears_ = atlas_.Clears();
    }
    // Outlines snap to quarter pixels so near-equal widths share an entry: 0.3 becomes 1 (0.25
    // px), and 0.05 is raised to 1 rather than vanishing.
    const int quarters = outlinePx > 0.0f ? std::max(1, static_cast<int>(std::lround(outlinePx * 4.0f))) : 0;
    const uint64_t key = Key(face, glyph, pixelSize, quarters);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    CachedGlyph entry;
    GlyphBitmap bitmap;
    if (face >= 0 && face < fonts_.Size() &&
        fonts_.Face(face).Rasterise(glyph, pixelSize, static_cast<float>(quarters) / 4.0f, bitmap)) {
        entry.left = bitmap.left;
        entry.top = bitmap.top;
        if (bitmap.width > 0 && bitmap.height > 0) {
            auto rect = atlas_.Allocate(bitmap.width, bitmap.height);
            if (!rect) {
                Log::Info("Text: glyph atlas full at ", atlas_.Width(), "x", atlas_.Height(), "; cleared");
                atlas_.Clear();
                glyphs_.clear();
                // Recorded here so the next Get() keeps the entries made after this clear.
                seenClears_ = atlas_.Clears();
                rect = atlas_.Allocate(bitmap.width, bitmap.height);
            }
            if (rect) {
                atlas_.Write(*rect, bitmap.pixels.data(), bitmap.width);
                entry.rect = *rect;
            } else {
                Log::Warning("Text: glyph of ", bitmap.width, "x", bitmap.height,
                             " px does not fit the atlas");
            }
        }
    }
    // Failures are stored too, with an empty rectangle, so repeated calls do not rasterise them
    // again.
    return glyphs_.emplace(key, entry).first->second;
}

}  // namespace sh
