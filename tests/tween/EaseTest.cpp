/*
 * Checks EaseValue at fixed points against a table of known results, then walks the bounce curves
 * in fine steps to look for jumps. The table loop also pins both ends, 0 and 1, and input outside
 * that range. EaseName only labels failures.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace sh {
namespace {

// Expected results at a quarter, half and three quarters of the way. OutQuad at 0.25, for example,
// is 1 - 0.75 * 0.75 = 0.4375.
struct EaseCase {
    Ease ease;
    float at25, at50, at75;
};

// Standard curves, overshoot 1.70158 for Back.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InQuad, 0.062500f, 0.250000f, 0.562500f},
    {Ease::OutQuad, 0.437500f, 0.750000f, 0.937500f},
    {Ease::InOutQuad, 0.125000f, 0.500000f, 0.875000f},
    {Ease::InSine, 0.076120f, 0.292893f, 0.617317f},
    {Ease::OutSine, 0.382683f, 0.707107f, 0.923880f},
    {Ease::InOutSine, 0.146447f, 0.500000f, 0.853553f},
    {Ease::InQuart, 0.003906f, 0.062500f, 0.316406f},
    {Ease::OutQuart, 0.683594f, 0.937500f, 0.996094f},
    {Ease::InOutQuart, 0.031250f, 0.500000f, 0.968750f},
    {Ease::InBack, -0.064137f, -0.087698f, 0.182590f},
    {Ease::OutBack, 0.817410f, 1.087697f, 1.064137f},
    {Ease::InOutBack, -0.099682f, 0.500000f, 1.099682f},
    {Ease::InBounce, 0.027344f, 0.234375f, 0.527344f},
    {Ease::OutBounce, 0.472656f, 0.765625f, 0.972656f},
    {Ease::InOutBounce, 0.117188f, 0.500000f, 0.882812f},
};

TEST(Ease, KnownPointsOfEveryCurve) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0), 0);
        // The table is rounded to six decimals, so the tolerance has to cover that rounding.
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 2e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 2e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.75f), c.at75, 2e-6f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1), 1);
        // Outside 0..1 (and NaN) clamps instead of extrapolating.
        EXPECT_FLOAT_EQ(EaseValue(c.ease, -0.5f), 0);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.5f), 1);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, std::nanf("")), 0);
    }
}

TEST(Ease, BounceCurvesAreContinuousAtTheirSeams) {
    // The piecewise segments of the bounce must meet: no jump bigger than a fine step allows.
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        float prev = EaseValue(e, 0);
        for (int i = 1; i <= 10000; ++i) {
            const float cur = EaseValue(e, i / 10000.0f);
            // The steepest slope of a bounce is about 5.5, so a step of 0.0001 moves it by about
            // 0.00055; 0.01 leaves room for that and still catches a broken seam.
            EXPECT_LT(std::fabs(cur - prev), 0.01f) << EaseName(e) << " at " << i;
            prev = cur;
        }
    }
}

}  // namespace
}  // namespace sh
