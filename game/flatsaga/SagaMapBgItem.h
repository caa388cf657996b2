#pragma once
// One decoration of a flat saga map section: a picture beside the path, flipped and scaled
// a little at random so the zone's pictures do not repeat exactly.

#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"

namespace sh {
class Image;
}

namespace sh::game {

class SagaMapBgItem : public Behaviour {
public:
    Image* image = nullptr;          // looked up on first use when unset
    Transform* transform_ = nullptr;  // the same

    // Shows `sprite` (hides the item without one), mirrored or not, at `scale`.
    void Show(SpriteRef sprite, bool flipX, float scale);

private:
    void Find();
};

}  // namespace sh::game
