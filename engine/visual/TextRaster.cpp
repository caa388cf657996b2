/*
 * Paints a text layout into an RGBA image on the CPU. RasterizeText first measures the box around
 * the quads that will leave pixels, sizes the image and sets its origin from that box, then paints
 * outlines, glyphs and icons in turn. Paint and PaintIcon map quads through that origin, skip
 * pixels outside the image and mix the rest in with Blend.
 */
#include "engine/visual/TextRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayoutTypes.h"

namespace sh {

namespace {
// Source-over for straight alpha: the colours are weighted by alpha and divided by the resulting
// alpha. Half-covered red over a clear pixel therefore stores pure red with alpha 128, while white
// at half cover over opaque black gives 128 grey.
void Blend(uint8_t* dst, Color c, float coverage) {
    const float a = Clamp01(c.a * coverage);
    // Besides saving work, this keeps outA above zero for the division in mix.
    if (a <= 0) return;
    const float da = dst[3] / 255.0f;
    const float outA = a + da * (1 - a);
    auto mix = [&](int i, float src) {
        const float d = dst[i] / 255.0f;
        dst[i] = uint8_t(std::lround(255.0f * Clamp01((src * a + d * da * (1 - a)) / outA)));
    };
    mix(0, c.r);
    mix(1, c.g);
    mix(2, c.b);
    dst[3] = uint8_t(std::lround(255.0f * outA));
}

void Paint(const TextQuad& q, Color color, const GlyphAtlas& atlas, TextImage& img) {
    if (q.sprite >= 0 || q.size.x <= 0 || q.size.y <= 0) return;
    const int x0 = int(std::floor(q.position.x + img.origin.x)),
              y0 = int(std::floor(q.position.y + img.origin.y));
    const int w = int(std::lround(q.size.x)), h = int(std::lround(q.size.y));
    const float au = q.uvMin.x * atlas.Width(), av = q.uvMin.y * atlas.Height();
    // A sliver can round to no pixels at all; max keeps the division defined and the loops below
    // then paint nothing.
    const float du = (q.uvMax.x - q.uvMin.x) * atlas.Width() / std::max(w, 1);
    const float dv = (q.uvMax.y - q.uvMin.y) * atlas.Height() / std::max(h, 1);
    for (int y = 0; y < h; ++y) {
        const int iy = y0 + y;
        if (iy < 0 || iy >= img.height) continue;
        // Sampled at the pixel's centre: at one texel per pixel with a whole av, row 0 reads av +
        // 0.5 and truncates to the quad's own first row. The clamp holds the sample inside the
        // atlas.
        const int sy = std::clamp(int(av + (y + 0.5f) * dv), 0, atlas.Height() - 1);
        for (int x = 0; x < w; ++x) {
            const int ix = x0 + x;
            if (ix < 0 || ix >= img.width) continue;
            const int sx = std::clamp(int(au + (x + 0.5f) * du), 0, atlas.Width() - 1);
            const uint8_t cov = atlas.At(sx, sy);
            if (cov) Blend(&img.rgba[(size_t(iy) * img.width + ix) * 4], color, cov / 255.0f);
        }
    }
}
// Returns an icon only if its index exists and its buffer holds width * height * 4 bytes, because
// PaintIcon reads the pixels without checking the buffer again.
const TextIcon* IconFor(const TextQuad& q, const TextIcons* icons) {
    if (!icons || q.sprite < 0 || q.sprite >= static_cast<int>(icons->size())) return nullptr;
    const TextIcon* icon = (*icons)[size_t(q.sprite)].get();
    if (!icon || icon->width <= 0 || icon->height <= 0 ||
        icon->rgba.size() < size_t(icon->width) * icon->height * 4)
        return nullptr;
    return icon;
}

// An icon scaled into its quad (nearest texel), over what is painted already.
void PaintIcon(const TextQuad& q, const TextIcon& icon, TextImage& img) {
    const int x0 = int(std::floor(q.position.x + img.origin.x)),
              y0 = int(std::floor(q.position.y + img.origin.y));
    const int w = int(std::lround(q.size.x)), h = int(std::lround(q.size.y));
    for (int y = 0; y < h; ++y) {
        const int iy = y0 + y;
        if (iy < 0 || iy >= img.height) continue;
        // A 12-pixel icon in a quad 24 high reads texel 2 for row 5, from 5.5 * 12 / 24 = 2.75.
        const int sy = std::clamp(int((y + 0.5f) * icon.height / h), 0, icon.height - 1);
        for (int x = 0; x < w; ++x) {
            const int ix = x0 + x;
            if (ix < 0 || ix >= img.width) continue;
            const int sx = std::clamp(int((x + 0.5f) * icon.width / w), 0, icon.width - 1);
            const uint8_t* src = &icon.rgba[(size_t(sy) * icon.width + sx) * 4];
            if (src[3] == 0) continue;
            Blend(&img.rgba[(size_t(iy) * img.width + ix) * 4],
                  Color{src[0] / 255.0f, src[1] / 255.0f, src[2] / 255.0f, 1.0f}, src[3] / 255.0f);
        }
    }
}

}  // namespace

void RasterizeText(const TextLayoutResult& layout, const GlyphAtlas& atlas, Color outlineColor, int padding,
                   TextImage& out, int maxSize, const TextIcons* icons) {
    out.width = out.height = 0;
    out.rgba.clear();
    // The box starts inside out, so a layout where no quad counts fails the check below and leaves
    // the image empty.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    auto grow = [&](const TextQuad& q) {
        if ((q.sprite >= 0 && !IconFor(q, icons)) || q.size.x <= 0 || q.size.y <= 0) return;
        lo = {std::min(lo.x, q.position.x), std::min(lo.y, q.position.y)};
        hi = {std::max(hi.x, q.position.x + q.size.x), std::max(hi.y, q.position.y + q.size.y)};
    };
    for (const TextQuad& q : layout.outlineQuads) grow(q);
    for (const TextQuad& q : layout.quads) grow(q);
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    // With x from -3.4 to 20.2 and a padding of 6, the width is 24 + 12 = 36 and origin.x is
    // floor(9.4) = 9. The leftmost quad then starts at floor(5.6) = 5, so rounding may use up one
    // pixel of the padding.
    int w = int(std::ceil(hi.x - lo.x)) + 2 * padding, h = int(std::ceil(hi.y - lo.y)) + 2 * padding;
    if (w > maxSize || h > maxSize) {
        Log::Warning("visual: world text of ", w, "x", h, " pixels cut to ", maxSize, " a side");
        // The origin still comes from the top-left of the box, so a cut loses the right and bottom
        // of the text.
        w = std::min(w, maxSize);
        h = std::min(h, maxSize);
    }
    out.width = w;
    out.height = h;
    out.origin = {std::floor(padding - lo.x), std::floor(padding - lo.y)};
    // Transparent white, so filtering at glyph edges does not darken them.
    out.rgba.assign(size_t(w) * h * 4, 0);
    for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
    // Outlines go down first as one layer, so no glyph is covered by its neighbour's outline.
    for (const TextQuad& q : layout.outlineQuads) Paint(q, outlineColor, atlas, out);
    for (const TextQuad& q : layout.quads) {
        if (const TextIcon* icon = IconFor(q, icons))
            PaintIcon(q, *icon, out);
        else
            Paint(q, q.color, atlas, out);
    }
}

}  // namespace sh
