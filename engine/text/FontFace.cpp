/*
 * Opens one font file in two libraries side by side: HarfBuzz looks up and shapes glyphs, FreeType
 * draws them. Load builds both views from the same path and face index, so a glyph number that
 * Shape returns means the same glyph to Rasterise. Shape works in font units and ignores pixel
 * size, while Rasterise sets the size on the FreeType face as needed. Both are const yet change
 * state kept in Impl, so one face must not be used by two threads at once.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace sh {

namespace {

// Initialised on the first call and kept for the rest of the process, since faces must not outlive
// their library. A failure is remembered as null too, so there is no second attempt and each later
// Load returns null.
FT_Library FreeType() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            Log::Error("Text: FreeType failed to initialise; no text will be drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return library;
}

// Repacks a FreeType bitmap into one byte per pixel with no padding between rows, whatever the
// pitch of the source.
void CopyBitmap(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap& out) {
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = left;
    out.top = top;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    const int pitch = bitmap.pitch;
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row =
            pitch >= 0 ? bitmap.buffer + y * pitch : bitmap.buffer + (out.height - 1 - y) * (-pitch);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < out.width; ++x) {
                // Eight pixels share a byte, leftmost in the high bit: x = 10 reads byte 1 with
                // mask 0x20.
                out.pixels[y * out.width + x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            }
        } else {
            std::memcpy(&out.pixels[y * out.width], row, out.width);
        }
    }
}

}  // namespace

struct FontFace::Impl {
    std::string path;
    int faceIndex = 0;
    std::string family;
    FT_Face ft = nullptr;
    FT_Stroker stroker = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    // Reused by each Shape call to save an allocation per run.
    hb_buffer_t* buffer = nullptr;
    int upem = 1000;
    FontMetrics metrics;
    // The size last set on ft, or 0 before the first; mutable because Rasterise is const.
    mutable int currentPixelSize = 0;

    // Load can give up halfway, so any handle may still be null here. Dependents go first: font
    // before face before blob.
    ~Impl() {
        if (buffer) hb_buffer_destroy(buffer);
        if (hbFont) hb_font_destroy(hbFont);
        if (hbFace) hb_face_destroy(hbFace);
        if (blob) hb_blob_destroy(blob);
        if (stroker) FT_Stroker_Done(stroker);
        if (ft) FT_Done_Face(ft);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, int faceIndex) {
    FT_Library library = FreeType();
    if (!library) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->faceIndex = faceIndex;
    if (FT_New_Face(library, path.c_str(), faceIndex, &impl->ft) != 0) {
        impl->ft = nullptr;
        Log::Warning("Text: cannot open font '", path, "' (face ", faceIndex, "); skipped");
        return nullptr;
    }
    // units_per_EM is a divisor for the metrics below, so zero has to be turned away here along
    // with bitmap-only fonts.
    if (!FT_IS_SCALABLE(impl->ft) || impl->ft->units_per_EM == 0) {
        Log::Warning("Text: font '", path, "' has no scalable outlines; skipped");
        return nullptr;
    }
    impl->blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!impl->blob) {
        Log::Warning("Text: cannot read font '", path, "'; skipped");
        return nullptr;
    }
    impl->hbFace = hb_face_create(impl->blob, static_cast<unsigned>(faceIndex));
    impl->upem = static_cast<int>(hb_face_get_upem(impl->hbFace));
    if (impl->upem <= 0) impl->upem = impl->ft->units_per_EM;
    impl->hbFont = hb_font_create(impl->hbFace);
    hb_ot_font_set_funcs(impl->hbFont);
    // With the scale equal to the em, one HarfBuzz unit is one font unit. An advance of 600 in a
    // 1000-unit em is 0.6 em, or 24 pixels at size 40.
    hb_font_set_scale(impl->hbFont, impl->upem, impl->upem);
    impl->buffer = hb_buffer_create();
    // Failure here is not fatal: the stroker stays null, plain glyphs still render and Rasterise
    // refuses outlined ones.
    FT_Stroker_New(library, &impl->stroker);

    const float em = static_cast<float>(impl->ft->units_per_EM);
    impl->metrics.ascender = static_cast<float>(impl->ft->ascender) / em;
    impl->metrics.descender = static_cast<float>(impl->ft->descender) / em;
    // The descender is negative, so adding it subtracts its depth. Height 1200, ascender 900 and
    // descender -200 in a 1000-unit em leave 100 units, a gap of 0.1.
    impl->metrics.lineGap =
        std::max(0.0f, static_cast<float>(impl->ft->height - impl->ft->ascender + impl->ft->descender) / em);
    // Values outside 0 to 4 em above the baseline, or 0 to 4 em below it, are taken as bad font
    // data and replaced by the FontMetrics defaults.
    if (!(impl->metrics.ascender > 0.0f) || impl->metrics.ascender > 4.0f) impl->metrics.ascender = 0.8f;
    if (!(impl->metrics.descender <= 0.0f) || impl->metrics.descender < -4.0f)
        impl->metrics.descender = -0.2f;
    impl->family = impl->ft->family_name ? impl->ft->family_name : path;
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

const std::string& FontFace::Path() const {
    return impl_->path;
}
int FontFace::FaceIndex() const {
    return impl_->faceIndex;
}
const std::string& FontFace::FamilyName() const {
    return impl_->family;
}
int FontFace::UnitsPerEm() const {
    return impl_->upem;
}
const FontMetrics& FontFace::Metrics() const {
    return impl_->metrics;
}

// Glyph 0 is the font's missing-glyph box, so it counts as not covered.
bool FontFace::HasGlyph(char32_t cp) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(impl_->hbFont, cp, &glyph) && glyph != 0;
}

std::vector<ShapedGlyph> FontFace::Shape(std::u32string_view text, size_t begin, size_t length,
                                         ScriptTag script, bool rightToLeft,
                                         std::string_view language) const {
    hb_buffer_t* buf = impl_->buffer;
    hb_buffer_reset(buf);
    // The whole text goes in, but only the given range is shaped; the rest lets letters at the
    // edges join correctly. Clusters therefore count from the start of text, and begin is
    // subtracted below: with begin 5, cluster 7 becomes 2.
    hb_buffer_add_codepoints(buf, reinterpret_cast<const hb_codepoint_t*>(text.data()),
                             static_cast<int>(text.size()), static_cast<unsigned>(begin),
                             static_cast<int>(length));
    hb_buffer_set_direction(buf, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, static_cast<hb_script_t>(script));
    // Never left unset: HarfBuzz would fall back to the process locale, and shaping would depend
    // on the machine. "und" (undetermined) selects no language-specific forms.
    const std::string_view tag = language.empty() ? std::string_view("und") : language;
    hb_buffer_set_language(buf, hb_language_from_string(tag.data(), static_cast<int>(tag.size())));
    // Fills in only properties that are still unset. Direction and language were set above, so at
    // most the script is guessed.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(impl_->hbFont, buf, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    // The glyph count can differ from length, as ligatures merge characters and others split.
    // Right-to-left runs come back in visual order, with clusters descending.
    std::vector<ShapedGlyph> out(count);
    for (unsigned i = 0; i < count; ++i) {
        out[i].glyph = info[i].codepoint;
        out[i].cluster = info[i].cluster - static_cast<uint32_t>(begin);
        out[i].xAdvance = pos[i].x_advance;
        out[i].xOffset = pos[i].x_offset;
        out[i].yOffset = pos[i].y_offset;
    }
    return out;
}

// Returns false without touching out when any step fails.
bool FontFace::Rasterise(uint32_t glyph, int pixelSize, float outlinePx, GlyphBitmap& out) const {
    FT_Face face = impl_->ft;
    if (pixelSize != impl_->currentPixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        impl_->currentPixelSize = pixelSize;
    }
    // Light hinting keeps the unhinted advances that shaping used.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (outlinePx <= 0.0f) {
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
        CopyBitmap(face->glyph->bitmap, face->glyph->bitmap_left, face->glyph->bitmap_top, out);
        return true;
    }
    if (!impl_->stroker || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Glyph stroked = nullptr;
    // Takes a copy of the glyph, so stroking leaves the face's own slot alone.
    if (FT_Get_Glyph(face->glyph, &stroked) != 0) return false;
    // The radius is in 1/64 pixel: 1.5 pixels becomes 96.
    FT_Stroker_Set(impl_->stroker, static_cast<FT_Fixed>(std::lround(outlinePx * 64.0f)),
                   FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // Keeps the outer border only, giving a filled, grown silhouette. The final true in each call
    // frees the old glyph and puts the new one in stroked; on failure the old one stays, so the
    // single FT_Done_Glyph below suits both outcomes.
    bool ok = FT_Glyph_StrokeBorder(&stroked, impl_->stroker, false, true) == 0 &&
              FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
    if (ok) {
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(stroked);
        CopyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, out);
    }
    FT_Done_Glyph(stroked);
    return ok;
}

}  // namespace sh
