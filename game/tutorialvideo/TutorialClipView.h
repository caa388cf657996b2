#pragma once
// Plays the tutorial clip on the video's screen: every frame it asks the clip where the hole,
// the finger and the weapons are at that moment of the loop and moves the pictures there, with
// the player's bar and clock under it like a video's.

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/tutorialvideo/TutorialClip.h"

namespace sh {
class Image;
class RectTransform;
class Text;
}  // namespace sh

namespace sh::game {

class TutorialClipView : public Behaviour {
public:
    tutorialvideo::TutorialClip clip;

    // Scene wiring.
    RectTransform* hole = nullptr;     // the rim, with the dark opening as its child
    RectTransform* opening = nullptr;
    RectTransform* finger = nullptr;
    Image* fingerImage = nullptr;
    RectTransform* press = nullptr;    // the ring under the pressing finger
    Image* pressImage = nullptr;
    std::vector<RectTransform*> weapons;
    std::vector<Image*> weaponImages;
    Text* score = nullptr;             // the "+n" over the hole
    Text* sizeUp = nullptr;            // "SIZE UP!"
    Image* powerFill = nullptr;        // the power bar under the ground
    std::vector<GameObject*> captions; // one per caption of the clip
    Image* playerFill = nullptr;       // the video player's bar
    Text* playerClock = nullptr;       // "0:03 / 0:08"
    Image* loopCover = nullptr;        // a quick dip to dark as the clip starts over

    float played = 0;  // seconds into the loop

    // Shows the clip at `t` seconds (Update calls it with the time played).
    void ShowAt(float t);

    void OnEnable() override;
    void Update() override;
};

}  // namespace sh::game
