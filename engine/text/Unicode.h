#pragma once
// The few Unicode properties layout needs: script, bidi strength, marks and break classes.

#include <cstdint>

namespace sh {

// An ISO 15924 script tag as a 32-bit big-endian value ('Latn', 'Hebr', ...).
using ScriptTag = uint32_t;

constexpr ScriptTag MakeScriptTag(char a, char b, char c, char d) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) |
           (static_cast<uint32_t>(c) << 8) | static_cast<uint32_t>(d);
}
constexpr ScriptTag kScriptCommon = MakeScriptTag('Z', 'y', 'y', 'y');
constexpr ScriptTag kScriptInherited = MakeScriptTag('Z', 'i', 'n', 'h');
constexpr ScriptTag kScriptUnknown = MakeScriptTag('Z', 'z', 'z', 'z');

// Simplified bidi classes: strong left, strong right, European-style number, and everything else.
enum class BidiClass : uint8_t { L, R, Number, Neutral, Mark };

ScriptTag ScriptOf(char32_t cp);
bool IsRightToLeftScript(ScriptTag script);
BidiClass BidiClassOf(char32_t cp);
// Combining and enclosing marks, which stay with the character before them.
bool IsMark(char32_t cp);
// Invisible format characters (joiners, direction marks) that must stay inside their run.
bool IsFormatChar(char32_t cp);
// Spaces a line may break after.
bool IsBreakingSpace(char32_t cp);
// Ideographs and kana, which may break between any two characters.
bool IsIdeographic(char32_t cp);
// Punctuation that must not start a line (closing brackets, CJK full stops and commas)...
bool IsNoBreakBefore(char32_t cp);
// ...and punctuation that must not end one (opening brackets).
bool IsNoBreakAfter(char32_t cp);

}  // namespace sh
