#pragma once
// Splits rich text into paragraphs and each paragraph into runs of one face, script, direction
// and size, shapes the runs, and notes where lines may break. Nothing here depends on the
// pixel size, so auto-size can re-break lines without redoing it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Bidi.h"
#include "engine/text/RichText.h"
#include "engine/text/ShapeCache.h"

namespace sh {

struct TextRun {
    int begin = 0;  // paragraph character range [begin, end)
    int end = 0;
    int face = -1;  // -1 for a sprite, or when no font exists at all
    ScriptTag script = kScriptCommon;
    uint8_t level = 0;  // bidi level; odd = right-to-left
    RichSize size;
    bool sprite = false;
    std::vector<ShapedGlyph> glyphs;  // visual order; clusters are paragraph indices
};

struct TextParagraph {
    int richBegin = 0;    // index of the paragraph's first character in RichText::chars
    std::u32string text;  // one code point per rich character (sprites as kSpriteChar)
    uint8_t paragraphLevel = 0;
    std::vector<TextRun> runs;
    std::vector<float> advanceEm;  // per character, in ems of that character's size
    std::vector<uint8_t> canBreakBefore;
    std::vector<uint8_t> clusterStart;  // false inside a shaped cluster (conjuncts, ligatures)
};

struct ItemizedText {
    std::vector<TextParagraph> paragraphs;
    int missingGlyphs = 0;
    std::vector<char32_t> missingChars;  // distinct characters no face could draw
};

ItemizedText ItemizeText(const RichText& text, const FontChain& fonts, ShapeCache& shapes,
                         TextDirection direction, std::string_view language);

}  // namespace sh
