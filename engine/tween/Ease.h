#pragma once
// Easing curves: map normalised time 0..1 to progress (Back overshoots, Bounce bounces).

namespace sh {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How far the Back curves overshoot (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

// Progress at normalised time t (clamped to 0..1). Every curve gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

const char* EaseName(Ease ease);

}  // namespace sh
