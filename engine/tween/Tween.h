#pragma once
// Handles to running tweens and sequences, with a fluent set-up:
//
//   tweens.To(getter, setter, end, 0.3f).SetEase(Ease::OutBack).SetDelay(0.2f).SetTarget(obj)
//         .OnComplete([] { ... });
//
// A handle is a small value; it goes stale (IsActive() false, calls ignored) once the tween is
// killed or completes. Configure a tween before it starts (and before adding it to a sequence):
// delay, loops and durations are read then.

#include <cstdint>
#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

namespace sh {

class TweenManager;
namespace tween_detail {
struct Slot;
}

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop runs backwards
};

enum class RotateMode {
    Shortest,   // each Euler angle turns the short way (at most 180 degrees)
    Beyond360,  // the full given change: 0 -> 720 spins twice
};

constexpr int kInfiniteLoops = -1;

using TweenId = uint64_t;

// What Tween and Sequence share. Not used on its own.
class TweenRef {
public:
    TweenId Id() const { return id_; }
    // Alive: not yet completed or killed.
    bool IsActive() const;
    // Alive and not paused (a tween in its delay is playing).
    bool IsPlaying() const;
    // Completing jumps to the end value (the end of the current loop for infinite loops) and
    // fires OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // One loop, in seconds (for a speed-based tween, known once it has started).
    float Duration() const;
    // Seconds played since the delay ended, loops included.
    float Elapsed() const;

protected:
    TweenRef() = default;
    TweenRef(TweenManager* manager, TweenId id) : manager_(manager), id_(id) {}
    tween_detail::Slot* Get() const;
    tween_detail::Slot* GetUnstarted(const char* what) const;

    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetTarget(const void* target);
    void DoSetUpdate(bool realTime);
    void DoOnStart(std::function<void()> fn);
    void DoOnUpdate(std::function<void()> fn);
    void DoOnStepComplete(std::function<void()> fn);
    void DoOnComplete(std::function<void()> fn);
    void DoOnKill(std::function<void()> fn);

    TweenManager* manager_ = nullptr;
    TweenId id_ = 0;
    friend class Sequence;
};

template <class Self>
class TweenControl : public TweenRef {
public:
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // loops: the number of runs (1 = once), or kInfiniteLoops.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return self();
    }
    // A key for TweenManager::KillAll(target); usually the animated object.
    Self& SetTarget(const void* target) {
        DoSetTarget(target);
        return self();
    }
    // true: advances on real time, ignoring the time scale.
    Self& SetUpdate(bool realTime) {
        DoSetUpdate(realTime);
        return self();
    }
    // When the delay is over and the tween starts.
    Self& OnStart(std::function<void()> fn) {
        DoOnStart(std::move(fn));
        return self();
    }
    // After every step that changes the value.
    Self& OnUpdate(std::function<void()> fn) {
        DoOnUpdate(std::move(fn));
        return self();
    }
    // At the end of each loop.
    Self& OnStepComplete(std::function<void()> fn) {
        DoOnStepComplete(std::move(fn));
        return self();
    }
    // When the last loop ends, or on Kill(true).
    Self& OnComplete(std::function<void()> fn) {
        DoOnComplete(std::move(fn));
        return self();
    }
    // When it is removed, completed or not.
    Self& OnKill(std::function<void()> fn) {
        DoOnKill(std::move(fn));
        return self();
    }

protected:
    using TweenRef::TweenRef;
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenControl<Tween> {
public:
    Tween() = default;
    Tween(TweenManager* manager, TweenId id) : TweenControl(manager, id) {}

    Tween& SetEase(Ease ease);
    // The end value given is a change from the start value.
    Tween& SetRelative(bool relative = true);
    // The duration given is a speed in units (degrees for rotations) per second.
    Tween& SetSpeedBased(bool speedBased = true);
    // Runs from the given end value to the current one; the value jumps there at once.
    Tween& From();
    // Runs from `start` to the end value; the value jumps to `start` at once.
    Tween& From(float start);
    Tween& From(Vec2 start);
    Tween& From(Vec3 start);
    Tween& From(Color start);
    Tween& From(Quat start);
};

class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;
    Sequence(TweenManager* manager, TweenId id) : TweenControl(manager, id) {}

    // At the end of the sequence so far.
    Sequence& Append(const TweenRef& item);
    // At the same start as the item added last.
    Sequence& Join(const TweenRef& item);
    Sequence& Insert(float atTime, const TweenRef& item);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

private:
    void Add(double atTime, const TweenRef& item, bool join);
    void AddCallback(double atTime, std::function<void()> fn);
};

}  // namespace sh
