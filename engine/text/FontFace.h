#pragma once
// One font face from a file: coverage, metrics, shaping (HarfBuzz) and rasterising (FreeType).
// Shaping works in font units so a shaped run serves every pixel size.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Unicode.h"

namespace sh {

// Vertical metrics as fractions of the em (ascender > 0, descender < 0).
struct FontMetrics {
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0.0f;
};

// A glyph from shaping, in font units; `cluster` is the index of its first character in the run.
struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    int32_t xAdvance = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
};

// A single-channel coverage image of one glyph; `left`/`top` place it from the pen on the baseline.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> pixels;
};

class FontFace {
public:
    // Null (with a logged warning) when the file is missing or not a font.
    static std::unique_ptr<FontFace> Load(const std::string& path, int faceIndex = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Path() const;
    int FaceIndex() const;
    const std::string& FamilyName() const;
    int UnitsPerEm() const;
    const FontMetrics& Metrics() const;

    bool HasGlyph(char32_t cp) const;
    // Shapes text[begin, begin + length), using the rest of `text` as context for joining.
    // Clusters are relative to `begin`.
    std::vector<ShapedGlyph> Shape(std::u32string_view text, size_t begin, size_t length, ScriptTag script,
                                   bool rightToLeft, std::string_view language) const;
    // Renders a glyph at `pixelSize`; with `outlinePx` > 0, the glyph grown by a stroke of that radius.
    bool Rasterise(uint32_t glyph, int pixelSize, float outlinePx, GlyphBitmap& out) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sh
