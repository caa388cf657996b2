#include "engine/time/Clock.h"

#include <cmath>

#include "engine/core/Log.h"

namespace sh {

namespace {
// Accumulated float sums of 1/60 land a hair under a whole step; count those as a full step.
constexpr double kStepTolerance = 1e-9;
constexpr double kSmoothing = 0.1;
}  // namespace

void Clock::Advance(double realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0) {
        Log::Warning("Clock: ignoring frame delta ", realDelta, "; using 0");
        realDelta = 0;
    }
    ++frameCount_;
    realDelta_ = realDelta;
    realTime_ += realDelta;
    smoothedDelta_ =
        frameCount_ == 1 ? realDelta : smoothedDelta_ + (realDelta - smoothedDelta_) * kSmoothing;

    delta_ = std::min(realDelta, maxDelta_) * timeScale_;
    time_ += delta_;

    accumulator_ += delta_;
    fixedSteps_ = 0;
    if (fixedStep_ <= 0) return;
    while (accumulator_ + kStepTolerance >= fixedStep_ && fixedSteps_ < maxFixedSteps_) {
        accumulator_ -= fixedStep_;
        ++fixedSteps_;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    // Past the cap the backlog is dropped: running it later would only fall further behind.
    if (accumulator_ >= fixedStep_) accumulator_ = std::fmod(accumulator_, fixedStep_);
}

void Clock::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("Clock: time scale ", scale, " refused; keeping ", timeScale_);
        return;
    }
    timeScale_ = scale;
}

void Clock::SetMaxDelta(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::Warning("Clock: max frame delta ", seconds, " refused; keeping ", maxDelta_);
        return;
    }
    maxDelta_ = seconds;
}

void Clock::SetFixedStep(double seconds) {
    // A zero step is allowed: it is what a ramp of the time scale down to 0 asks for.
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("Clock: fixed step ", seconds, " refused; keeping ", fixedStep_);
        return;
    }
    fixedStep_ = seconds;
    if (fixedStep_ > 0 && accumulator_ >= fixedStep_ * maxFixedSteps_) accumulator_ = 0;
}

void Clock::SetMaxFixedSteps(int steps) {
    if (steps < 1) {
        Log::Warning("Clock: max fixed steps ", steps, " refused; keeping ", maxFixedSteps_);
        return;
    }
    maxFixedSteps_ = steps;
}

Clock& Clock::Main() {
    static Clock clock;
    return clock;
}

void Clock::ResetMain() {
    Main().Reset();
}

}  // namespace sh
