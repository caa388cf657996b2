#pragma once
// The interface art drawn by tools/uiart: icons and button skins as engine Sprites, by
// name, with the icons also registered as the inline <sprite=N> icons of every text
// (N = the icon's sheet index: 0 coin, 1 gem, 2 timer, 3 size, 4 power, 5 play,
// 6 close, 7 star, 8 lock, 9 key, 10 hourglass, 11 restart, 12 zoom, 13 video, 14 plus,
// 15 check, 16 chest, 17 chest_open, 18 magnet, 19 gift, 20 speed, 21 hand). With a renderer the sheets are uploaded as textures; headless the sprites
// keep their sizes and uv rectangles without a texture.

#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"
#include "engine/visual/TextRaster.h"

namespace sh {
class Renderer;
}

namespace sh::game {

class UiArt {
public:
    // Reads "ui/sprites" and its sheets; a missing or bad file logs and leaves the art
    // empty (elements then draw as plain rounded rectangles). Loading again replaces it.
    static bool Load(Renderer* renderer = nullptr);
    static bool IsLoaded();
    // Null for an unknown name.
    static SpriteRef Get(std::string_view name);
    // The inline index of an icon, -1 when it has none.
    static int InlineIndex(std::string_view name);
    // An icon's pixels, for texts painted in the world; null for an unknown name.
    static std::shared_ptr<const TextIcon> IconPixels(std::string_view name);
    // "<sprite=N>" of an icon; empty when it has none.
    static std::string Tag(std::string_view name);
    static void Unload();
    // A whole PNG as one sprite ("ui/weapons/Bullet_default.png", the timeline's unlock
    // images); null, with a log line, when it cannot be read.
    static SpriteRef LoadImage(std::string_view resourcePath, Renderer* renderer = nullptr);
};

}  // namespace sh::game
