#pragma once
// The level timer's face: its text, its fill image and the colour and pulse thresholds. The
// decision of what changes at a tick is a pure function; the display applies it with tweens.

#include <string>

#include "engine/math/Math.h"

namespace sh {
class Text;
class Image;
class Transform;
class GameObject;
}  // namespace sh

namespace sh::game {

struct TimerColors {
    static constexpr Color green{0, 1, 0, 1};
    static constexpr Color yellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr Color red{1, 0, 0, 1};
};

// "{0:0}:{1:00}": whole minutes and whole seconds, truncated (75 -> "1:15").
std::string FormatTimer(float seconds);
// One decimal ("12.5"), the fuel variant's face.
std::string FormatFuel(float seconds);

// What one tick changes, in the order the checks run.
struct TimerThresholdStep {
    bool stopBeeping = false;   // back to scale 1 and yellow
    bool restoreGreen = false;  // back to green, changed flag cleared
    bool startBeeping = false;  // endless pulse, red
    bool turnYellow = false;    // yellow, changed flag set
};

// T = total, B = min(0.3 T, 10). Updates `beeping` and `colorChanged` as the checks do.
TimerThresholdStep EvaluateTimerThresholds(float time, float total, bool& beeping, bool& colorChanged);

struct TimerDisplay {
    Text* timerText = nullptr;
    Image* fillImage = nullptr;
    Transform* pulseTarget = nullptr;  // the part that pulses while beeping
    GameObject* root = nullptr;        // hidden on the tutorial level
    Color textColor = Color::White();  // the digits' colour before any warning

    void ShowTime(float seconds, bool fuel) const;
    // The fill runs linearly from full to empty over `seconds`.
    void StartFill(float seconds) const;
    void EmptyFill() const;
    void Apply(const TimerThresholdStep& step) const;
};

}  // namespace sh::game
