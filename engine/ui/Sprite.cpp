/*
 * Holds a growable table of shared sprites, looked up by index, with one process-wide sheet.
 */
#include "engine/ui/Sprite.h"

namespace sh {

void SpriteSheet::Set(int index, SpriteRef sprite) {
    if (index < 0) return;
    // A sparse index leaves null gaps: setting 5 on an empty sheet makes six slots.
    if (static_cast<size_t>(index) >= sprites_.size()) sprites_.resize(static_cast<size_t>(index) + 1);
    sprites_[static_cast<size_t>(index)] = std::move(sprite);
}

SpriteRef SpriteSheet::Get(int index) const {
    return index >= 0 && static_cast<size_t>(index) < sprites_.size() ? sprites_[static_cast<size_t>(index)] : nullptr;
}

SpriteSheet& SpriteSheet::Default() {
    static SpriteSheet sheet;
    return sheet;
}

}  // namespace sh
