#pragma once
// What a label asks for and what it gets back. Coordinates are pixels relative to the box's
// top-left corner, x to the right and y downward.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/text/Bidi.h"

namespace sh {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextLayoutParams {
    float width = 0.0f;   // box width; 0 = unbounded (no wrapping, alignment against the widest line)
    float height = 0.0f;  // box height; 0 = unbounded
    float fontSize = 36.0f;
    bool wrap = true;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    float lineSpacing = 1.0f;  // multiple of the font's natural line height
    // Shrinks from maxSize toward minSize until the text fits the box; tags' absolute sizes
    // shrink in proportion (fontSize is the size they were written for).
    bool autoSize = false;
    float minSize = 12.0f;
    float maxSize = 72.0f;
    Color color = Color::White();
    float outlineWidth = 0.0f;  // stroke radius in pixels at fontSize; 0 = no outline layer
    Color outlineColor = Color(0.08f, 0.07f, 0.12f, 1.0f);
    TextDirection direction = TextDirection::Auto;
    std::string language;  // BCP 47 tag for the shaper ("ja", "ko", "zh-Hans"); picks CJK glyph forms
    bool operator==(const TextLayoutParams&) const = default;
};

struct TextRect {
    Vec2 min, max;
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// One glyph or inline sprite. Glyph quads sample the atlas; sprite quads carry the sprite index
// and leave uvMin/uvMax at zero.
struct TextQuad {
    Vec2 position;  // top-left
    Vec2 size;
    Vec2 uvMin, uvMax;
    Color color;
    int sprite = -1;
    int link = -1;       // index into TextLayoutResult::links
    int charIndex = -1;  // index of the character in the parsed text (tags removed)
};

struct TextLinkRange {
    std::string id;
    int charBegin = 0, charEnd = 0;  // characters [begin, end) in the parsed text
    int quadBegin = 0, quadEnd = 0;  // TextLayoutResult::quads [begin, end)
    std::vector<TextRect> rects;     // one per line the link touches, the line's full height
};

struct TextLine {
    int charBegin = 0, charEnd = 0;  // excludes the line break and trailing spaces
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    float baseline = 0.0f;
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;         // glyphs and sprites, in reading (logical) order
    std::vector<TextQuad> outlineQuads;  // the outline layer, drawn beneath `quads`
    std::vector<TextLinkRange> links;
    std::vector<TextLine> lines;
    Vec2 size;              // measured size of the laid-out text
    float fontSize = 0.0f;  // the size used (after auto-size)
    bool fits = true;       // false when the text overflows the box
    int missingGlyphs = 0;  // characters no font could draw
    uint64_t atlasGeneration = 0;

    const TextLinkRange* LinkAt(Vec2 point) const {
        for (const TextLinkRange& link : links) {
            for (const TextRect& r : link.rects) {
                if (r.Contains(point)) return &link;
            }
        }
        return nullptr;
    }
    std::string_view LinkIdAt(Vec2 point) const {
        const TextLinkRange* link = LinkAt(point);
        return link ? std::string_view(link->id) : std::string_view();
    }
};

}  // namespace sh
