#pragma once
// The first screen's demonstration of the hole, looping while it shows: a small hole slides
// under a row of weapons, each falls in as the hole passes under it with a floating "+1", the
// last one of the row "+3", and the bar under them fills; then everything goes back to its
// place and it starts again.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"

namespace sh {
class Image;
class RectTransform;
class Text;
}  // namespace sh

namespace sh::game {

class Tutorial : public Behaviour {
public:
    // Scene wiring.
    RectTransform* hole = nullptr;
    std::vector<RectTransform*> weapons;
    Text* textVFX = nullptr;  // the floating score text's template (inactive)
    Image* progressBar = nullptr;
    Text* progressBarText = nullptr;
    float barMax = 5;  // one run: +1, +1, +3
    // Where the hole slides to, and how near it must pass under a weapon for it to fall.
    float slideTo = -300;
    float catchDistance = 45;

    struct Remembered {
        Vec2 position;
        float angle = 0;
    };
    std::vector<Remembered> weaponTransforms;
    int index = 0;
    bool canSpawn = true;
    float barValue = 0;
    int fallenThisRun = 0;

    void ShowTutorial();
    void OnEnable() override;
    void Update() override;

private:
    Routine Loop();
    void Reset();
    void Fall(int weapon);
    void ShowScore();
    std::vector<bool> fallen_;
    float holeStart_ = 0;
};

}  // namespace sh::game
