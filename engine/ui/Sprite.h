#pragma once
// A region of a texture drawn by Image and by <sprite=N> tags in texts.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/RenderTypes.h"

namespace sh {

struct Sprite {
    std::string name;
    // Made by `load` on the first Texture() when that is set: an image decoded and uploaded
    // only once something shows it.
    mutable TextureHandle texture;
    mutable std::function<TextureHandle()> load;
    Vec2 uvMin{0, 0}, uvMax{1, 1};  // uv of the top-left and bottom-right corners
    Vec2 size{64, 64};              // natural size in pixels
    // Nine-slice borders in pixels: left, bottom, right, top.
    Vec4 border{0, 0, 0, 0};

    // The texture to draw with, made now if it waits.
    TextureHandle Texture() const {
        if (load) {
            texture = load();
            load = nullptr;
        }
        return texture;
    }
};

using SpriteRef = std::shared_ptr<const Sprite>;

// The inline icons a text can show with <sprite=N>.
class SpriteSheet {
public:
    void Set(int index, SpriteRef sprite);
    SpriteRef Get(int index) const;
    static SpriteSheet& Default();

private:
    std::vector<SpriteRef> sprites_;
};

}  // namespace sh
