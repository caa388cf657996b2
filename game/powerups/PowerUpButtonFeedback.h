#pragma once
// The flight of won charges: one icon per charge leaves the point where it was won (a chest,
// a wheel slice) and flies to the power-up's button. A stand-in of the button
// (`fakeButtonVisual`) shows where the icons land, so the flight reads even while the panel
// itself is hidden; each landing ticks a light haptic (at most every 0.05 s) and the
// collect sound, and the stand-in shrinks away.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class RectTransform;
}

namespace sh::game {

class PowerUpButtonFeedback : public Behaviour {
public:
    // Scene wiring.
    GameObject* visualTemplate = nullptr;    // the icon that flies (inactive; a Move2DObjectToUI on it)
    Transform* _2DObjectParent = nullptr;    // the layer the icons fly in
    RectTransform* visualTarget = nullptr;   // where they land (the button)
    GameObject* fakeButtonVisual = nullptr;  // the stand-in over the button, in the flight layer
    bool _canPlayHaptic = true;
    // Each landing (the sound is played by the listener).
    std::function<void()> onIconArrived;

    // Sends `amount` icons from `position` (an anchored point in `_2DObjectParent`).
    void Fly(Vec2 position, int amount);
    // The refusal wobble of the button: z angle -5, to +5 over 0.05 s, three runs, then 0.
    void Shake();
    int IconsInFlight() const { return inFlight_; }

private:
    void Arrived(GameObject* icon);
    int inFlight_ = 0;
};

}  // namespace sh::game
