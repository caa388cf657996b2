#pragma once
// A manager stepped at the headless frame rate, and a few animated values.

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace sh::test {

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    // Steps whole frames; `seconds` should be a multiple of a frame.
    void Run(float seconds, float timeScale = 1) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) tweens.Update(kFrame * timeScale, kFrame);
    }
    Tween ToX(float end, float duration) {
        return tweens.To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    Tween ToY(float end, float duration) {
        return tweens.To([this] { return y; }, [this](float v) { y = v; }, end, duration);
    }
    TweenManager tweens;
    float x = 0, y = 0;
    Vec3 v{};
};

}  // namespace sh::test
