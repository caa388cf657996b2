#pragma once
// A value moving linearly to a target over a time, advanced by the caller's clock.

namespace sh {

class Fade {
public:
    explicit Fade(float value = 1.0f) : from_(value), to_(value) {}

    void Set(float value) {
        from_ = to_ = value;
        duration_ = elapsed_ = 0.0;
    }
    void Start(float target, double seconds) {
        from_ = Value();
        to_ = target;
        duration_ = seconds > 0.0 ? seconds : 0.0;
        elapsed_ = 0.0;
        if (duration_ == 0.0) from_ = to_;
    }
    // True on the step that finishes a running fade.
    bool Advance(double dt) {
        if (!Active()) return false;
        elapsed_ += dt > 0.0 ? dt : 0.0;
        if (elapsed_ < duration_) return false;
        from_ = to_;
        duration_ = elapsed_ = 0.0;
        return true;
    }
    bool Active() const { return duration_ > 0.0; }
    float Target() const { return to_; }
    float Value() const {
        if (!Active()) return to_;
        const double t = elapsed_ / duration_;
        return static_cast<float>(from_ + (to_ - from_) * t);
    }

private:
    float from_;
    float to_;
    double duration_ = 0.0;
    double elapsed_ = 0.0;
};

}  // namespace sh
