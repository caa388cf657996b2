#pragma once
// Paints a laid-out text (outline layer, then glyphs) from the glyph atlas into an RGBA
// image, for texts drawn as textures in the 3D scene.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace sh {

class GlyphAtlas;
struct TextLayoutResult;

struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first, straight alpha
    // Where the layout's origin (its box's top-left) lies in the image.
    Vec2 origin;
    bool Empty() const { return width == 0 || height == 0; }
};

// The pixels of an inline icon (<sprite=N>) for texts painted on the CPU.
struct TextIcon {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first, straight alpha
};
using TextIcons = std::vector<std::shared_ptr<const TextIcon>>;

// Empty image for an empty layout. Images larger than `maxSize` on a side are cut off
// (with a logged warning). Sprite quads are painted from `icons` (by sprite index) when given;
// without an icon for its index a sprite leaves its space empty.
void RasterizeText(const TextLayoutResult& layout, const GlyphAtlas& atlas, Color outlineColor, int padding,
                   TextImage& out, int maxSize = 2048, const TextIcons* icons = nullptr);

}  // namespace sh
