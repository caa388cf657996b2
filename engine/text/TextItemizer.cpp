/*
 * Cuts rich text at newlines and prepares each paragraph for layout. BuildParagraph() first
 * resolves bidi levels, scripts and faces per character, then groups neighbours that agree into
 * runs, shapes them and stores advances and cluster starts back per character. Break opportunities
 * come from the raw text and are narrowed last, once shaping has shown which characters are
 * joined.
 */
#include "engine/text/TextItemizer.h"

#include <algorithm>

#include "engine/text/Unicode.h"

namespace sh {

namespace {

bool IsCommonScript(ScriptTag s) {
    return s == kScriptCommon || s == kScriptInherited || s == kScriptUnknown;
}

// Neutral characters borrow the last real script, so the comma in "a, b" does not split the Latin
// run. Text with no real script at all stays common.
std::vector<ScriptTag> ResolveScripts(std::u32string_view text) {
    std::vector<ScriptTag> scripts(text.size());
    ScriptTag last = kScriptCommon;
    for (size_t i = 0; i < text.size(); ++i) {
        const ScriptTag s = ScriptOf(text[i]);
        if (!IsCommonScript(s)) last = s;
        scripts[i] = IsCommonScript(s) ? last : s;
    }
    // Leading neutrals take the first real script after them.
    ScriptTag next = kScriptCommon;
    // After the first pass, common entries remain just at the front, so this gives the '(' of
    // "(abc" the Latin script.
    for (size_t i = text.size(); i-- > 0;) {
        if (!IsCommonScript(scripts[i])) next = scripts[i];
        if (IsCommonScript(scripts[i])) scripts[i] = next;
    }
    return scripts;
}

std::vector<int> ChooseFaces(std::u32string_view text, const FontChain& fonts) {
    std::vector<int> faces(text.size(), -1);
    int previous = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        if (cp == kSpriteChar) {
            // `previous` is left alone, so neutral text after an icon can keep the face used
            // before it.
            faces[i] = -1;
            continue;
        }
        int face;
        // A mark whose glyph the previous face lacks goes on to the normal search instead.
        if (previous >= 0 && (IsFormatChar(cp) || (IsMark(cp) && fonts.Face(previous).HasGlyph(cp)))) {
            // Joiners and marks must stay in the run of what they attach to.
            face = previous;
        } else if (IsCommonScript(ScriptOf(cp))) {
            face = fonts.FaceFor(cp, previous);  // spaces and digits keep the surrounding face
        } else {
            face = fonts.FaceFor(cp);
        }
        // With no fonts at all the face stays -1, and BuildParagraph() then counts the characters
        // without shaping them.
        if (face < 0 && !fonts.Empty()) face = previous >= 0 ? previous : 0;  // drawn as a missing glyph
        faces[i] = face;
        previous = face;
    }
    return faces;
}

// can[i] lets a line start at i. Index 0 is never set, as the paragraph starts there anyway.
std::vector<uint8_t> BreakOpportunities(std::u32string_view text) {
    std::vector<uint8_t> can(text.size(), 0);
    for (size_t i = 1; i < text.size(); ++i) {
        const char32_t a = text[i - 1];
        const char32_t b = text[i];
        // Refusing a break before a space moves it past the last one: "a  b" may break just at
        // index 3. Marks stay with their base, while U+200B, the zero-width space, goes on to the
        // tests below.
        if (IsBreakingSpace(b) || IsMark(b) || (IsFormatChar(b) && b != 0x200B)) continue;
        // Tested before the no-break rules, so a space permits a break whatever character follows
        // it.
        if (IsBreakingSpace(a)) {
            can[i] = 1;
        } else if (IsNoBreakBefore(b) || IsNoBreakAfter(a)) {
            continue;
        } else if (IsIdeographic(a) || IsIdeographic(b)) {
            can[i] = 1;
        } else if ((a == '-' || a == 0x2010) && i >= 2 && BidiClassOf(text[i - 2]) != BidiClass::Neutral &&
                   BidiClassOf(b) != BidiClass::Neutral) {
            can[i] = 1;  // after a hyphen inside a word
        }
    }
    return can;
}

void BuildParagraph(TextParagraph& p, const RichText& rich, const FontChain& fonts, ShapeCache& shapes,
                    TextDirection direction, std::string_view language, ItemizedText& out) {
    const size_t n = p.text.size();
    const BidiLevels bidi = ResolveBidi(p.text, direction);
    p.paragraphLevel = bidi.paragraphLevel;
    const std::vector<ScriptTag> scripts = ResolveScripts(p.text);
    const std::vector<int> faces = ChooseFaces(p.text, fonts);
    p.advanceEm.assign(n, 0.0f);
    p.clusterStart.assign(n, 0);
    p.canBreakBefore = BreakOpportunities(p.text);

    for (size_t i = 0; i < n;) {
        const RichChar& rc = rich.chars[p.richBegin + i];
        TextRun run;
        run.begin = static_cast<int>(i);
        run.face = faces[i];
        run.script = scripts[i];
        run.level = bidi.levels[i];
        run.size = rc.size;
        run.sprite = rc.cp == kSpriteChar;
        size_t end = i + 1;
        if (!run.sprite) {
            // Colour and link are not compared, so they may change inside a run; a new size ends
            // it, because advances are in ems of one size.
            while (end < n && p.text[end] != kSpriteChar && faces[end] == run.face &&
                   scripts[end] == run.script && bidi.levels[end] == run.level &&
                   rich.chars[p.richBegin + end].size == run.size) {
                ++end;
            }
        }
        run.end = static_cast<int>(end);
        if (run.sprite) {
            p.advanceEm[i] = 1.0f;
            p.clusterStart[i] = 1;
        } else if (run.face >= 0) {
            const std::u32string_view slice(p.text.data() + i, end - i);
            // This copies the cached glyphs, so shifting their clusters from slice to paragraph
            // indices below leaves the cache entry as it was.
            run.glyphs = shapes.Shape(run.face, slice, run.script, run.level % 2 == 1, language);
            const float toEm = 1.0f / static_cast<float>(fonts.Face(run.face).UnitsPerEm());
            for (ShapedGlyph& g : run.glyphs) {
                g.cluster += static_cast<uint32_t>(i);
                const size_t c = std::min<size_t>(g.cluster, n - 1);
                // Advances add up on the character the cluster index names: 500 units at 1000 per
                // em adds 0.5. Characters that no glyph names keep 0.
                p.advanceEm[c] += static_cast<float>(g.xAdvance) * toEm;
                p.clusterStart[c] = 1;
                if (g.glyph == 0 && !IsBreakingSpace(p.text[c])) {
                    ++out.missingGlyphs;
                    if (std::find(out.missingChars.begin(), out.missingChars.end(), p.text[c]) ==
                        out.missingChars.end()) {
                        out.missingChars.push_back(p.text[c]);
                    }
                }
            }
        } else {
            // No fonts at all: nothing to draw, but keep the characters countable.
            for (size_t k = i; k < end; ++k) {
                p.clusterStart[k] = 1;
                if (!IsBreakingSpace(p.text[k])) ++out.missingGlyphs;
            }
        }
        p.runs.push_back(std::move(run));
        i = end;
    }
    for (size_t i = 0; i < n; ++i) {
        // A line must not start inside a ligature or conjunct, whose glyphs cannot be divided
        // between two lines.
        if (!p.clusterStart[i]) p.canBreakBefore[i] = 0;
    }
}

}  // namespace

ItemizedText ItemizeText(const RichText& text, const FontChain& fonts, ShapeCache& shapes,
                         TextDirection direction, std::string_view language) {
    ItemizedText out;
    const int total = static_cast<int>(text.chars.size());
    int start = 0;
    // Running on to i == total closes the last paragraph, so empty text gives one empty paragraph
    // and a trailing newline adds an empty one.
    for (int i = 0; i <= total; ++i) {
        if (i < total && text.chars[i].cp != '\n') continue;
        TextParagraph p;
        p.richBegin = start;
        p.text.reserve(static_cast<size_t>(i - start));
        for (int k = start; k < i; ++k) p.text.push_back(text.chars[k].cp);
        BuildParagraph(p, text, fonts, shapes, direction, language, out);
        out.paragraphs.push_back(std::move(p));
        start = i + 1;
    }
    return out;
}

}  // namespace sh
