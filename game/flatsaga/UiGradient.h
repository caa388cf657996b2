#pragma once
// A vertical colour gradient over an element's rectangle: colour keys at heights 0 (the bottom
// edge) to 1 (the top edge), blended linearly between them, times the element's colour and its
// canvas groups' alpha. The flat saga map tints its sections with it.

#include <vector>

#include "engine/ui/Graphic.h"

namespace sh::game {

class UiGradient : public Graphic {
public:
    struct Key {
        float time = 0;  // 0 bottom .. 1 top
        Color color = Color::White();
    };
    UiGradient() { raycastTarget = false; }

    // Keys sorted by time; fewer than one key draws nothing.
    void SetKeys(std::vector<Key> keys);
    const std::vector<Key>& keys() const { return keys_; }
    // The blended colour at height `t` (0..1), before the element's colour.
    Color Evaluate(float t) const;

    void Draw(UiDrawContext& ctx) override;

private:
    std::vector<Key> keys_;
};

}  // namespace sh::game
