#pragma once
// A level banner ("BOSS LEVEL", "BONUS LEVEL"): two bars slide in from above and below, their
// texts fly in from the sides, hold, and fly out the other way while the bars slide back;
// then the banner hides. Animate() plays it once; a second call restarts it.

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace sh {
class RectTransform;
}

namespace sh::game {

class LevelBanner : public Behaviour {
public:
    // Scene wiring: the banner's five elements.
    GameObject* mainPanel = nullptr;
    RectTransform* topText = nullptr;
    RectTransform* bottomText = nullptr;
    RectTransform* topPanel = nullptr;
    RectTransform* bottomPanel = nullptr;

    void Animate();
    bool IsPlaying() const { return playing_; }
    // The whole sequence's length in seconds.
    static constexpr float kDuration = 0.2f + 0.6f + 0.5f + 0.6f;

    void Awake() override;

private:
    float topY_ = 0, bottomY_ = 0;  // the bars' resting anchored Y
    bool playing_ = false;
    Sequence sequence_;
};

}  // namespace sh::game
