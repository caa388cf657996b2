#pragma once
// Parses the interface's rich-text markup into styled characters:
//   <sprite=N>                    an inline icon (index N of the label's sprite sheet)
//   <size=N> / <size=N%> </size>  absolute pixel size, or a percentage of the label's size
//   <color=#RRGGBB[AA]> </color>  also #RGB and #RGBA
//   <link="id"> </link>           a tappable range
// Real newlines and the two characters '\' 'n' break lines. A tag that is not one of these,
// or is malformed, or closes nothing, stays in the text literally.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sh {

// Object replacement character: the code point a sprite occupies in the character list.
constexpr char32_t kSpriteChar = 0xFFFC;

struct RichSize {
    bool absolute = false;  // true: `value` is pixels; false: `value` is a fraction of the label's size
    float value = 1.0f;
    bool operator==(const RichSize&) const = default;
};

struct RichChar {
    char32_t cp = 0;  // '\n' for a line break, kSpriteChar for a sprite
    int sprite = -1;
    RichSize size;
    std::optional<Color> color;  // unset: the label's colour
    int link = -1;               // index into RichText::links
};

struct RichText {
    std::vector<RichChar> chars;
    std::vector<std::string> links;  // link ids, in order of appearance
    bool invalidUtf8 = false;
};

RichText ParseRichText(std::string_view utf8);

}  // namespace sh
