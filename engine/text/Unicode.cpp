/*
 * Answers the questions about single characters that itemising, bidi ordering and line breaking
 * depend on. Categories and scripts come from HarfBuzz's default Unicode functions, while the
 * line-breaking classes are fixed code point lists kept here. The functions hold no state apart
 * from the function table, which is fetched once.
 */
#include "engine/text/Unicode.h"

#include <hb.h>

namespace sh {

namespace {
hb_unicode_funcs_t* Funcs() {
    static hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    return funcs;
}
hb_unicode_general_category_t Category(char32_t cp) {
    return hb_unicode_general_category(Funcs(), cp);
}
}  // namespace

// ScriptTag carries HarfBuzz's own script value, which is why IsRightToLeftScript can cast it
// straight back.
ScriptTag ScriptOf(char32_t cp) {
    return static_cast<ScriptTag>(hb_unicode_script(Funcs(), cp));
}

// HarfBuzz reports no fixed direction for a few historic scripts; those count as not
// right-to-left.
bool IsRightToLeftScript(ScriptTag script) {
    return hb_script_get_horizontal_direction(static_cast<hb_script_t>(script)) == HB_DIRECTION_RTL;
}

bool IsMark(char32_t cp) {
    const auto cat = Category(cp);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool IsFormatChar(char32_t cp) {
    return Category(cp) == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

// A reduced set of bidi classes derived from category and script: 'A' gives L, Hebrew alef
// (U+05D0) gives R, '5' gives Number and a space gives Neutral. The direction marks are tested
// first because their category is Format, which would otherwise make them Neutral.
BidiClass BidiClassOf(char32_t cp) {
    if (cp == 0x200F || cp == 0x061C) return BidiClass::R;  // right-to-left and Arabic letter marks
    if (cp == 0x200E) return BidiClass::L;
    const auto cat = Category(cp);
    switch (cat) {
        case HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER:
            return BidiClass::Number;
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return BidiClass::Mark;
        case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
        // Spacing marks take a direction from their script like letters do, unlike the non-spacing
        // and enclosing marks above.
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_LETTER_NUMBER:
            return IsRightToLeftScript(ScriptOf(cp)) ? BidiClass::R : BidiClass::L;
        default:
            return BidiClass::Neutral;
    }
}

// Leaves out the spaces that forbid a break: U+00A0, U+202F and the figure space U+2007, which
// sits inside the range. U+200B has no width but does allow a break.
bool IsBreakingSpace(char32_t cp) {
    return cp == ' ' || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007) || cp == 0x205F ||
           cp == 0x3000 || cp == 0x200B;
}

// The block U+3000..U+303F is left out, so CJK punctuation such as U+3001 is not ideographic; the
// two lists below handle it instead.
bool IsIdeographic(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x2FFF) ||  // CJK radicals
           (cp >= 0x3040 && cp <= 0x30FF) ||  // hiragana, katakana
           (cp >= 0x3100 && cp <= 0x31BF) ||  // bopomofo
           (cp >= 0x31F0 && cp <= 0x31FF) ||  // katakana extensions
           (cp >= 0x3400 && cp <= 0x4DBF) ||  // CJK extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // CJK unified ideographs
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
           (cp >= 0xFF66 && cp <= 0xFF9F) ||  // half-width katakana
           (cp >= 0x20000 && cp <= 0x3FFFF);  // supplementary ideographic planes
}

// Characters that must not start a line: closing brackets, sentence punctuation, the katakana
// middle dot and length mark, and small kana. For example, U+3063 stays on the line of the kana
// before it.
bool IsNoBreakBefore(char32_t cp) {
    switch (cp) {
        case ')':
        case ']':
        case '}':
        case '!':
        case '?':
        case ',':
        case '.':
        case ':':
        case ';':
        case '%':
        case 0x3001:
        case 0x3002:
        case 0x3009:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x3015:
        case 0x3017:
        case 0x301F:
        case 0x30FC:
        case 0x30FB:
        case 0xFF01:
        case 0xFF09:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF1F:
        case 0xFF3D:
        case 0xFF5D:
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
            return true;
        default:
            return false;
    }
}

// The opposite case: opening brackets and quotes must not be left at the end of a line, away from
// what they enclose.
bool IsNoBreakAfter(char32_t cp) {
    switch (cp) {
        case '(':
        case '[':
        case '{':
        case 0x3008:
        case 0x300A:
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x3014:
        case 0x3016:
        case 0x301D:
        case 0xFF08:
        case 0xFF3B:
        case 0xFF5B:
            return true;
        default:
            return false;
    }
}

}  // namespace sh
