#pragma once
// One star widget, the same on the level's progress bar and on the end screen: a grey star
// under a gold one and a burst of sparkles. Activation type 0 swaps grey for gold with a
// small bounce and the sparkles (the bar); type 1 drops the gold star in from twice its size
// while it fades in (the end screen).

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class RectTransform;
class World;
}  // namespace sh

namespace sh::game {

class StarData : public Behaviour {
public:
    RectTransform* _starRect = nullptr;
    GameObject* _starSprite_Inactive = nullptr;  // the grey star
    GameObject* _starSprite_Active = nullptr;    // the gold star
    GameObject* _activationVFX = nullptr;        // the sparkles
    int _activationType = 0;

    StarData() = default;
    StarData(const StarData&) = delete;

    // Anchored X = parentWidth x percent / 100, from the parent's left edge; Y unchanged.
    void PlaceStar(float parentWidth, float percent);
    void ActivateStar();
    void ToggleStarState(bool state);
    void EnableVFX();
    Transform* GetActiveStar() const;
    bool IsActive() const;
};

// A star widget `size` across at `pos` under `parent`: "<name>" with "Inactive", "Active"
// and "Sparkles". `leftAnchored` puts its anchor on the parent's left edge (the bar's marks).
StarData* BuildStarWidget(World& world, Transform* parent, const char* name, Vec2 pos, float size,
                          int activationType, bool leftAnchored = false);

}  // namespace sh::game
