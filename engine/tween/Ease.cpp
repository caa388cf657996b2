/*
 * Computes the easing curves as plain functions of normalised time, with no state. EaseValue()
 * settles both ends first, so the formulas only see values strictly between 0 and 1. The In and
 * InOut bounces are built by mirroring and halving OutBounce().
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace sh {

namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow4(float x) {
    return x * x * x * x;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    // Returns the exact end value, which rounding in the sine or bounce formulas might miss
    // slightly.
    if (t >= 1) return 1;
    constexpr float c1 = kBackOvershoot, c2 = c1 * 1.525f, c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPiF * t) - 1) / 2;
        case Ease::InQuart:
            return Pow4(t);
        case Ease::OutQuart:
            return 1 - Pow4(1 - t);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * Pow4(t) : 1 - Pow4(2 - 2 * t) / 2;
        case Ease::InBack:
            // c3 - c1 is 1, so the curve ends at 1; it is negative while t is below c1 / c3, about
            // 0.63.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            // Both halves give 0.5 at the middle (u is 1 in the first, -1 in the second), so the
            // curve has no jump there.
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((c2 + 1) * u - c2) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce at double speed and half height: t = 0.25 uses 1 -
            // OutBounce(0.5), t = 0.75 uses OutBounce(0.5).
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which is treated as linear. Leaving out a
    // default case lets compilers warn when a new curve is not handled.
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}

}  // namespace sh
