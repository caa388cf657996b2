#pragma once
// Turns parsed rich text into positioned quads: itemise and shape, choose the size (auto-size),
// break lines, order each line visually (bidi), align, and look the glyphs up in the atlas.

#include <unordered_set>

#include "engine/text/GlyphCache.h"
#include "engine/text/RichText.h"
#include "engine/text/ShapeCache.h"
#include "engine/text/TextItemizer.h"
#include "engine/text/TextLayoutTypes.h"

namespace sh {

class TextLayouter {
public:
    TextLayouter(const FontChain& fonts, ShapeCache& shapes, GlyphCache& glyphs, GlyphAtlas& atlas)
        : fonts_(fonts), shapes_(shapes), glyphs_(glyphs), atlas_(atlas) {}

    TextLayoutResult Layout(const RichText& text, const TextLayoutParams& params);

    // Inline sprites are squares of the character's size, centred on the middle of capitals.
    static constexpr float kSpriteTop = 0.85f;  // top above the baseline, in ems

private:
    struct ArrangedLine {
        int paragraph = 0;
        int begin = 0, end = 0, contentEnd = 0;
        float width = 0.0f, ascent = 0.0f, descent = 0.0f, gap = 0.0f;
    };
    struct Arrangement {
        std::vector<ArrangedLine> lines;
        Vec2 size;
        bool fits = true;
    };
    struct Sizing {
        float base = 0.0f;
        float absoluteScale = 1.0f;
        float Px(const RichSize& s) const { return s.absolute ? s.value * absoluteScale : s.value * base; }
    };

    Sizing SizingFor(const TextLayoutParams& params, float size) const;
    Arrangement Arrange(const ItemizedText& items, const RichText& text, const TextLayoutParams& params,
                        const Sizing& sizing) const;
    float ChooseSize(const ItemizedText& items, const RichText& text, const TextLayoutParams& params) const;
    void Emit(const ItemizedText& items, const RichText& text, const TextLayoutParams& params,
              const Sizing& sizing, const Arrangement& arrangement, TextLayoutResult& out);
    void ReportMissing(const ItemizedText& items);

    const FontChain& fonts_;
    ShapeCache& shapes_;
    GlyphCache& glyphs_;
    GlyphAtlas& atlas_;
    std::unordered_set<char32_t> reportedMissing_;
};

// Replaces nonsense values (negative sizes, NaN, min above max) with safe ones, logging each.
TextLayoutParams SanitizeLayoutParams(const TextLayoutParams& params);

}  // namespace sh
