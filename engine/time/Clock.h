#pragma once
// Frame time for the loop: game time (scaled by the global time scale, frozen at 0), real time
// (never scaled), the deltas of the current frame, a frame counter, a smoothed frame time and the
// fixed-step accumulator that tells the loop how many physics steps to run this frame.

#include <cstdint>

namespace sh {

class Clock {
public:
    static constexpr double kDefaultFixedStep = 0.02;
    static constexpr int kDefaultMaxFixedSteps = 8;
    // A frame longer than this (a stall, a debugger break) advances game time by this much only.
    static constexpr double kDefaultMaxDelta = 1.0 / 3.0;

    // Ends the previous frame and starts the next one, `realDelta` seconds later.
    void Advance(double realDelta);

    double Time() const { return time_; }
    double RealTime() const { return realTime_; }
    double DeltaTime() const { return delta_; }
    double RealDeltaTime() const { return realDelta_; }
    // Frames advanced so far; 0 before the first Advance.
    uint64_t FrameCount() const { return frameCount_; }
    // An exponential moving average of the real frame time, for display and adaptive quality.
    double SmoothedDeltaTime() const { return smoothedDelta_; }

    // 0 freezes game time (and everything that waits on it); negative or non-finite is refused.
    void SetTimeScale(double scale);
    double TimeScale() const { return timeScale_; }

    void SetMaxDelta(double seconds);
    double MaxDelta() const { return maxDelta_; }

    // Fixed steps run on game time: at time scale 0 none are due.
    void SetFixedStep(double seconds);
    double FixedStep() const { return fixedStep_; }
    void SetMaxFixedSteps(int steps);
    int MaxFixedSteps() const { return maxFixedSteps_; }
    // Fixed steps due in the current frame (already capped).
    int FixedStepsThisFrame() const { return fixedSteps_; }
    // Game time left over in the accumulator, as a fraction of a step (for render interpolation).
    double FixedAlpha() const { return fixedStep_ > 0 ? accumulator_ / fixedStep_ : 0.0; }
    // Game time at the end of the fixed steps run so far.
    double FixedTime() const { return fixedTime_; }
    // Called by the loop after each fixed step, so FixedTime() reads right inside FixedUpdate.
    void NotifyFixedStepDone() { fixedTime_ += fixedStep_; }
    // Starts the fixed steps afresh from now (a scene load): the first step falls one step after
    // this moment whatever time it is, so a scene plays the same however long the app has run.
    void RestartFixedSteps() {
        accumulator_ = 0;
        fixedTime_ = time_;
    }

    // Back to a fresh clock; settings (scale, step, caps) back to their defaults.
    void Reset() { *this = Clock{}; }

    // The clock the app loop drives. Tests make their own or call ResetMain().
    static Clock& Main();
    static void ResetMain();

private:
    double time_ = 0, realTime_ = 0;
    double delta_ = 0, realDelta_ = 0;
    double smoothedDelta_ = 0;
    uint64_t frameCount_ = 0;
    double timeScale_ = 1;
    double maxDelta_ = kDefaultMaxDelta;
    double fixedStep_ = kDefaultFixedStep;
    int maxFixedSteps_ = kDefaultMaxFixedSteps;
    double accumulator_ = 0;
    double fixedTime_ = 0;
    int fixedSteps_ = 0;
};

}  // namespace sh
