/*
 * Turns one rich text into positioned glyph and sprite quads with link hit areas. Layout cleans
 * the settings, itemises the text once, picks a size, has Arrange break and measure the lines at
 * that size, then has Emit place them and look the glyphs up in the atlas. Because advances are
 * kept in ems, Arrange can be repeated at many sizes without shaping again, which is how
 * ChooseSize searches. Arrange and Emit each step down the lines on their own, so that step must
 * stay the same in both.
 */
#include "engine/text/TextLayouter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/Log.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/Unicode.h"

namespace sh {

namespace {

// Slack in pixels for rounding in the summed advances: in a box 100 wide, a line of 100.005 still
// fits and one of 100.02 does not.
constexpr float kFitEpsilon = 0.01f;
constexpr float kMaxFontSize = 1000.0f;

bool Finite(float v) {
    return std::isfinite(v);
}

// One glyph or sprite placed on a line, before the atlas is consulted.
struct Placed {
    // Index into RichText::chars, not into the paragraph. It is also the key that Emit sorts by.
    int charIndex = 0;
    // Stays -1 for sprites, which have no font face; Emit tells the two kinds apart by `sprite`.
    int face = -1;
    uint32_t glyph = 0;
    int sprite = -1;
    float x = 0.0f;         // pen x (glyph origin) or the sprite's left edge
    float baseline = 0.0f;  // y of the baseline, already offset by the glyph's y offset
    float px = 0.0f;        // character size in pixels
};

// Pads to at least four hex digits: 0x41 gives U+0041 and 0x1F600 gives U+1F600. Even eight digits
// fit the buffer with the prefix and terminator.
std::string CodePointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

}  // namespace

// Font size is settled first because the auto-size fallback is derived from it. NaN needs the
// Finite test, since it compares false against both limits. Later code relies on the result:
// SizingFor and Emit divide by fontSize, and ChooseSize expects minSize not to exceed maxSize.
TextLayoutParams SanitizeLayoutParams(const TextLayoutParams& in) {
    TextLayoutParams p = in;
    if (!Finite(p.fontSize) || p.fontSize <= 0.0f || p.fontSize > kMaxFontSize) {
        Log::Warning("Text: font size ", in.fontSize, " is invalid; using 36");
        p.fontSize = 36.0f;
    }
    if (!Finite(p.width) || p.width < 0.0f) {
        Log::Warning("Text: box width ", in.width, " is invalid; treating it as unbounded");
        p.width = 0.0f;
    }
    if (!Finite(p.height) || p.height < 0.0f) {
        Log::Warning("Text: box height ", in.height, " is invalid; treating it as unbounded");
        p.height = 0.0f;
    }
    if (!Finite(p.lineSpacing) || p.lineSpacing <= 0.0f) {
        Log::Warning("Text: line spacing ", in.lineSpacing, " is invalid; using 1");
        p.lineSpacing = 1.0f;
    }
    if (!Finite(p.outlineWidth) || p.outlineWidth < 0.0f) {
        Log::Warning("Text: outline width ", in.outlineWidth, " is invalid; no outline");
        p.outlineWidth = 0.0f;
    }
    // The range is checked only when it will be used. With fontSize 36, a minimum of -1 replaces
    // the whole range with 18..36, even if the maximum was fine.
    if (p.autoSize) {
        auto bad = [](float v) { return !Finite(v) || v <= 0.0f || v > kMaxFontSize; };
        if (bad(p.minSize) || bad(p.maxSize)) {
            Log::Warning("Text: auto-size range ", in.minSize, "..", in.maxSize, " is invalid; using ",
                         p.fontSize * 0.5f, "..", p.fontSize);
            p.minSize = p.fontSize * 0.5f;
            p.maxSize = p.fontSize;
        } else if (p.minSize > p.maxSize) {
            Log::Warning("Text: auto-size minimum ", in.minSize, " is above the maximum ", in.maxSize,
                         "; swapped");
            std::swap(p.minSize, p.maxSize);
        }
    }
    return p;
}

// With fontSize 36 and auto-size at 18, absoluteScale is 0.5, so an absolute 24 becomes 12. At 72
// the scale stays 1 and the 24 is kept, while relative sizes double with the base.
TextLayouter::Sizing TextLayouter::SizingFor(const TextLayoutParams& params, float size) const {
    Sizing s;
    s.base = size;
    // Absolute tag sizes only ever shrink with auto-size; they are what the text was written for.
    s.absoluteScale = params.autoSize ? std::min(1.0f, size / params.fontSize) : 1.0f;
    return s;
}

// Breaks and measures without touching the atlas or any member, so ChooseSize can call it for
// trial sizes. Only sizes are worked out here; alignment and glyph positions are left to Emit.
TextLayouter::Arrangement TextLayouter::Arrange(const ItemizedText& items, const RichText& text,
                                                const TextLayoutParams& params, const Sizing& sizing) const {
    Arrangement a;
    const FontMetrics m = fonts_.PrimaryMetrics();
    // Turning wrap off reuses the unbounded case for line breaking only. The fit test below still
    // uses params.width, so an unwrapped line that is too wide counts as not fitting.
    const float maxWidth = params.wrap ? params.width : 0.0f;
    std::vector<float> widths;
    float top = 0.0f;
    float bottom = 0.0f;
    bool brokeWord = false;
    for (size_t pi = 0; pi < items.paragraphs.size(); ++pi) {
        const TextParagraph& p = items.paragraphs[pi];
        const size_t n = p.text.size();
        widths.resize(n);
        for (size_t i = 0; i < n; ++i)
            widths[i] = p.advanceEm[i] * sizing.Px(text.chars[p.richBegin + i].size);
        for (const LineSpan& span : BreakLines(p, widths, maxWidth)) {
            ArrangedLine line;
            line.paragraph = static_cast<int>(pi);
            line.begin = span.begin;
            line.end = span.end;
            line.contentEnd = span.contentEnd;
            // One broken word anywhere makes the whole arrangement not fit, so auto-size prefers a
            // smaller size to splitting a word.
            brokeWord = brokeWord || span.brokeWord;
            float largest = 0.0f;
            for (int i = span.begin; i < span.contentEnd; ++i) line.width += widths[i];
            // Height looks as far as span.end while width stops at contentEnd: a large trailing
            // space makes the line taller but not wider.
            for (int i = span.begin; i < span.end; ++i) {
                largest = std::max(largest, sizing.Px(text.chars[p.richBegin + i].size));
            }
            if (largest <= 0.0f) {
                // An empty line keeps the size of the break that ends it, or the label's size.
                const int breakIndex = p.richBegin + static_cast<int>(n);
                // The last paragraph has no break character after it, so the index equals the
                // character count and the label's base size is used.
                largest = breakIndex < static_cast<int>(text.chars.size())
                              ? sizing.Px(text.chars[breakIndex].size)
                              : sizing.base;
            }
            line.ascent = largest * m.ascender;
            line.descent = largest * -m.descender;
            line.gap = largest * m.lineGap;
            // The bottom is taken before the gap and line spacing are added, so nothing is counted
            // below the last line. With ascent plus descent 40, gap 4 and spacing 1.5, two lines
            // have tops 0 and 66 and a total height of 106.
            bottom = top + line.ascent + line.descent;
            top += (line.ascent + line.descent + line.gap) * params.lineSpacing;
            a.size.x = std::max(a.size.x, line.width);
            a.lines.push_back(line);
        }
    }
    a.size.y = bottom;
    a.fits = !brokeWord && (params.width <= 0.0f || a.size.x <= params.width + kFitEpsilon) &&
             (params.height <= 0.0f || a.size.y <= params.height + kFitEpsilon);
    return a;
}

// Bisects between the limits, assuming that a text which fits at one size also fits at smaller
// ones. When even the minimum is too large it is still returned, and the caller learns of the
// overflow from Arrangement::fits.
float TextLayouter::ChooseSize(const ItemizedText& items, const RichText& text,
                               const TextLayoutParams& params) const {
    float lo = params.minSize;
    float hi = params.maxSize;
    auto fits = [&](float size) { return Arrange(items, text, params, SizingFor(params, size)).fits; };
    if (fits(hi)) return hi;
    if (!fits(lo)) return lo;
    // The text fits at lo and not at hi: narrow down to a tenth of a pixel.
    while (hi - lo > 0.1f) {
        // Each round halves the gap: a range of 12..72 needs ten rounds to go from 60 to below
        // 0.1.
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
    }
    // Only lo has passed the fit test; hi has failed it, so returning hi or a midpoint could
    // overflow the box.
    return lo;
}

// insert().second is true only for a character not seen before, so a label laid out repeatedly
// logs each missing character once per layouter.
void TextLayouter::ReportMissing(const ItemizedText& items) {
    for (char32_t cp : items.missingChars) {
        if (reportedMissing_.insert(cp).second) {
            Log::Warning("Text: no font has a glyph for ", CodePointName(cp),
                         "; drawn as a missing-glyph box");
        }
    }
}

// Works in three passes: place every line with a pen, resolve the placed items to atlas
// rectangles, then fill in texture coordinates and link ranges. The sizing must be the one the
// arrangement was made with, or glyphs will not match the measured lines.
void TextLayouter::Emit(const ItemizedText& items, const RichText& text, const TextLayoutParams& params,
                        const Sizing& sizing, const Arrangement& arrangement, TextLayoutResult& out) {
    // Without a box width the widest line acts as the box, so centring a line of 60 under one of
    // 100 shifts it by 20.
    const float boxWidth = params.width > 0.0f ? params.width : arrangement.size.x;
    float dy = 0.0f;
    // An overflowing text gets a negative offset: 70 high in a box of 50 starts at -10 for Middle
    // and at -20 for Bottom.
    if (params.height > 0.0f) {
        if (params.vAlign == VAlign::Middle) dy = 0.5f * (params.height - arrangement.size.y);
        if (params.vAlign == VAlign::Bottom) dy = params.height - arrangement.size.y;
    }

    // Filled in visual order and later sorted by charIndex. The sort is stable, so several glyphs
    // of one character keep their shaped order.
    std::vector<Placed> placed;
    // Per link: rectangles, gathered line by line.
    std::map<int, std::vector<TextRect>> linkRects;
    float top = dy;
    std::vector<float> extentMin, extentMax;
    for (const ArrangedLine& line : arrangement.lines) {
        const TextParagraph& p = items.paragraphs[line.paragraph];
        // The line's pieces of each run, then their visual order.
        struct Fragment {
            int run, begin, end;
        };
        std::vector<Fragment> fragments;
        std::vector<uint8_t> levels;
        for (int r = 0; r < static_cast<int>(p.runs.size()); ++r) {
            const TextRun& run = p.runs[r];
            const int b = std::max(run.begin, line.begin);
            const int e = std::min(run.end, line.contentEnd);
            if (b >= e) continue;
            fragments.push_back({r, b, e});
            levels.push_back(run.level);
        }
        const size_t firstPlaced = placed.size();
        const int lineChars = line.contentEnd - line.begin;
        // Inverted extents mark characters that no glyph has covered, such as the later characters
        // of a ligature. The first min and max replace them, and the link pass skips those left
        // inverted.
        extentMin.assign(std::max(lineChars, 0), INFINITY);
        extentMax.assign(std::max(lineChars, 0), -INFINITY);
        const float baseline = top + line.ascent;
        // The pen runs left to right from zero over the fragments in visual order. Alignment needs
        // the finished width, so dx is added to this line's items afterwards.
        float pen = 0.0f;
        for (int fi : VisualOrder(levels)) {
            const Fragment& f = fragments[fi];
            const TextRun& run = p.runs[f.run];
            if (run.sprite) {
                for (int c = f.begin; c < f.end; ++c) {
                    const RichChar& rc = text.chars[p.richBegin + c];
                    const float px = sizing.Px(rc.size);
                    placed.push_back({p.richBegin + c, -1, 0, rc.sprite, pen, baseline, px});
                    extentMin[c - line.begin] = pen;
                    pen += px * p.advanceEm[c];
                    extentMax[c - line.begin] = pen;
                }
                continue;
            }
            if (run.face < 0) continue;
            const float px = sizing.Px(run.size);
            // Converts font units to pixels: at 32 px and 2048 units per em, an advance of 1024
            // becomes 16 px.
            const float scale = px / static_cast<float>(fonts_.Face(run.face).UnitsPerEm());
            for (const ShapedGlyph& g : run.glyphs) {
                const int c = static_cast<int>(g.cluster);
                // A run's glyphs cover the whole run, even when it wraps over several lines, so
                // only clusters inside this fragment are taken.
                if (c < f.begin || c >= f.end) continue;
                const float advance = static_cast<float>(g.xAdvance) * scale;
                placed.push_back({p.richBegin + c, run.face, g.glyph, -1,
                                  pen + static_cast<float>(g.xOffset) * scale,
                                  baseline - static_cast<float>(g.yOffset) * scale, px});
                // A letter and its marks can share a cluster, so the extent grows over all glyphs
                // of that character.
                extentMin[c - line.begin] = std::min(extentMin[c - line.begin], pen);
                extentMax[c - line.begin] = std::max(extentMax[c - line.begin], pen + advance);
                pen += advance;
            }
        }
        float dx = 0.0f;
        if (params.hAlign == HAlign::Center) dx = 0.5f * (boxWidth - pen);
        if (params.hAlign == HAlign::Right) dx = boxWidth - pen;
        for (size_t i = firstPlaced; i < placed.size(); ++i) placed[i].x += dx;

        const float lineHeight = line.ascent + line.descent;
        // Links: the span of their characters on this line, the line's full height.
        std::map<int, std::pair<float, float>> spans;
        for (int c = 0; c < lineChars; ++c) {
            const int link = text.chars[p.richBegin + line.begin + c].link;
            if (link < 0 || !(extentMin[c] <= extentMax[c])) continue;
            // One rectangle per link and line, from its leftmost to its rightmost character,
            // including whatever bidi ordering puts in between.
            auto [it, inserted] = spans.try_emplace(link, extentMin[c], extentMax[c]);
            if (!inserted) {
                it->second.first = std::min(it->second.first, extentMin[c]);
                it->second.second = std::max(it->second.second, extentMax[c]);
            }
        }
        for (const auto& [link, span] : spans) {
            linkRects[link].push_back({{dx + span.first, top}, {dx + span.second, top + lineHeight}});
        }
        out.lines.push_back(
            {p.richBegin + line.begin, p.richBegin + line.contentEnd, dx, top, pen, lineHeight, baseline});
        // Must match the step in Arrange, or the lines drift away from the height used for
        // vertical alignment.
        top += (line.ascent + line.descent + line.gap) * params.lineSpacing;
    }

    // Reading order, so that a link's quads are one contiguous range.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.charIndex < b.charIndex; });

    // Kept index for index with the two quad lists, because texture coordinates are filled in only
    // at the end.
    std::vector<AtlasRect> fillRects, outlineRects;
    const bool outlined = params.outlineWidth > 0.0f;
    // Empties its outputs first, so that it can run a second time without leaving duplicate quads.
    auto resolve = [&] {
        out.quads.clear();
        out.outlineQuads.clear();
        fillRects.clear();
        outlineRects.clear();
        for (const Placed& g : placed) {
            const RichChar& rc = text.chars[g.charIndex];
            const Color color = rc.color.value_or(params.color);
            if (g.sprite >= 0) {
                TextQuad q;
                q.position = {g.x, g.baseline - kSpriteTop * g.px};
                q.size = {g.px, g.px};
                // White keeps the sprite's own colours; only the text's alpha is applied, so
                // sprites fade along with it.
                q.color = Color::White().WithAlpha(color.a);
                q.sprite = g.sprite;
                q.link = rc.link;
                q.charIndex = g.charIndex;
                out.quads.push_back(q);
                // An empty placeholder keeps the rectangles aligned with the quads; setUv skips
                // it.
                fillRects.push_back({});
                continue;
            }
            // Glyphs are rasterised at whole pixel sizes and the quad makes up the difference:
            // 20.4 px uses the 20 px glyph at scale 1.02, provided 20 is within the cache's
            // limits.
            const int pixelSize = std::clamp(static_cast<int>(std::lround(g.px)), GlyphCache::kMinPixelSize,
                                             GlyphCache::kMaxPixelSize);
            const float scale = g.px / static_cast<float>(pixelSize);
            const bool exact = std::fabs(scale - 1.0f) < 1e-3f;
            // At the raster size, snap the pen to whole pixels so coverage is not resampled.
            const float originX = exact ? std::round(g.x) : g.x;
            const float originY = exact ? std::round(g.baseline) : g.baseline;
            auto makeQuad = [&](const CachedGlyph& cg, Color c) {
                TextQuad q;
                q.position = {originX + static_cast<float>(cg.left) * scale,
                              originY - static_cast<float>(cg.top) * scale};
                q.size = {static_cast<float>(cg.rect.w) * scale, static_cast<float>(cg.rect.h) * scale};
                q.color = c;
                q.link = rc.link;
                q.charIndex = g.charIndex;
                return q;
            };
            if (outlined) {
                // The stroke follows the character's size, then is divided by scale because the
                // quad is scaled up again. A width of 3 at fontSize 36 becomes 1.7 px on a 20.4 px
                // character, rasterised at about 1.67.
                const float outlinePx = params.outlineWidth * (g.px / params.fontSize) / scale;
                const CachedGlyph cg = glyphs_.Get(g.face, g.glyph, pixelSize, outlinePx);
                if (!cg.rect.Empty()) {
                    out.outlineQuads.push_back(
                        makeQuad(cg, params.outlineColor.WithAlpha(params.outlineColor.a * color.a)));
                    outlineRects.push_back(cg.rect);
                }
            }
            const CachedGlyph cg = glyphs_.Get(g.face, g.glyph, pixelSize, 0.0f);
            // Glyphs without a rectangle get no quad, so quads must be matched to characters
            // through charIndex, not by position.
            if (cg.rect.Empty()) continue;
            out.quads.push_back(makeQuad(cg, color));
            fillRects.push_back(cg.rect);
        }
    };
    const int clearsBefore = atlas_.Clears();
    resolve();
    if (atlas_.Clears() != clearsBefore) {
        // The atlas was cleared part way: the early glyphs' rectangles are gone. Once more from empty.
        resolve();
    }
    // The dimensions are read only after all glyphs are in, since the atlas can grow while they
    // are added and earlier coordinates would then be wrong.
    const float invW = 1.0f / static_cast<float>(atlas_.Width());
    const float invH = 1.0f / static_cast<float>(atlas_.Height());
    auto setUv = [&](std::vector<TextQuad>& quads, const std::vector<AtlasRect>& rects) {
        for (size_t i = 0; i < quads.size(); ++i) {
            const AtlasRect& r = rects[i];
            if (r.Empty()) continue;
            quads[i].uvMin = {static_cast<float>(r.x) * invW, static_cast<float>(r.y) * invH};
            quads[i].uvMax = {static_cast<float>(r.x + r.w) * invW, static_cast<float>(r.y + r.h) * invH};
        }
    };
    setUv(out.quads, fillRects);
    setUv(out.outlineQuads, outlineRects);

    // One entry per parsed link, even when nothing of it is drawn, so that TextQuad::link indexes
    // this list directly.
    out.links.resize(text.links.size());
    for (size_t l = 0; l < text.links.size(); ++l) {
        TextLinkRange& link = out.links[l];
        link.id = text.links[l];
        link.charBegin = link.charEnd = -1;
        for (int c = 0; c < static_cast<int>(text.chars.size()); ++c) {
            if (text.chars[c].link != static_cast<int>(l)) continue;
            if (link.charBegin < 0) link.charBegin = c;
            link.charEnd = c + 1;
        }
        // A link without characters becomes the empty range 0..0 instead of keeping the -1
        // markers.
        if (link.charBegin < 0) link.charBegin = link.charEnd = 0;
        link.quadBegin = link.quadEnd = -1;
        for (int q = 0; q < static_cast<int>(out.quads.size()); ++q) {
            if (out.quads[q].link != static_cast<int>(l)) continue;
            if (link.quadBegin < 0) link.quadBegin = q;
            link.quadEnd = q + 1;
        }
        if (link.quadBegin < 0) link.quadBegin = link.quadEnd = 0;
        if (auto it = linkRects.find(static_cast<int>(l)); it != linkRects.end()) link.rects = it->second;
    }
}

// Sanitising comes first because the steps after it divide by these values. ChooseSize returns
// only a size, so the lines are arranged once more at that size, and the generation is read after
// Emit, which may change the atlas.
TextLayoutResult TextLayouter::Layout(const RichText& text, const TextLayoutParams& requested) {
    const TextLayoutParams params = SanitizeLayoutParams(requested);
    shapes_.Trim();
    const ItemizedText items = ItemizeText(text, fonts_, shapes_, params.direction, params.language);
    ReportMissing(items);
    if (text.invalidUtf8) Log::Warning("Text: invalid UTF-8 in a text; the bad bytes show as U+FFFD");

    const float size = params.autoSize ? ChooseSize(items, text, params) : params.fontSize;
    const Sizing sizing = SizingFor(params, size);
    const Arrangement arrangement = Arrange(items, text, params, sizing);

    TextLayoutResult out;
    out.fontSize = size;
    out.size = arrangement.size;
    out.fits = arrangement.fits;
    out.missingGlyphs = items.missingGlyphs;
    Emit(items, text, params, sizing, arrangement, out);
    out.atlasGeneration = atlas_.Generation();
    return out;
}

}  // namespace sh
