#pragma once
// Owns and advances every tween and sequence. The loop calls Update(gameDelta, realDelta) once
// per frame; tweens with SetUpdate(true) use realDelta. A tween created during an Update starts
// advancing in the next one; a zero-length tween completes on the next Update.
//
// Slots for 2,000 tweens and 50 sequences are allocated up front; past that the pool grows and
// says so in the log. Update itself allocates nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace sh {

namespace tween_detail {
struct Child;
}

class TweenManager {
public:
    static constexpr size_t kDefaultTweenCapacity = 2000;
    static constexpr size_t kDefaultSequenceCapacity = 50;

    explicit TweenManager(size_t tweenCapacity = kDefaultTweenCapacity,
                          size_t sequenceCapacity = kDefaultSequenceCapacity);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The start value is read from the getter when the tween starts (after its delay).
    Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
    Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
    Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // Spherical interpolation along the shortest arc.
    Tween To(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration);
    // Euler angles in degrees, each turned the short way or by the full change.
    Tween ToEuler(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 endDegrees, float duration,
                  RotateMode mode = RotateMode::Shortest);
    // An oscillation around the start value that dies out and ends where it began. vibrato:
    // swings per second; elasticity 0..1: how far it swings back past the start (1 = as far).
    Tween Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration,
                int vibrato = 10, float elasticity = 1);
    // Jitter in pseudo-random directions within `strength`, dying out, back to the start.
    // The same seed gives the same shake.
    Tween Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, Vec3 strength,
                int vibrato = 10, uint32_t seed = 1);
    // Moves to `end` while hopping `jumps` times `height` above the straight path (on y).
    Tween Jump(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float height, int jumps,
               float duration);

    Sequence NewSequence();

    void Update(float gameDelta, float realDelta);

    // Kills the running tweens and sequences with this target (not those nested in a sequence);
    // returns how many.
    int KillAll(const void* target, bool complete = false);
    bool IsTweening(const void* target) const;
    // Kills everything at once, firing no callbacks.
    void Clear();

    // Running tweens and sequences, nested ones included.
    size_t AliveCount() const { return alive_; }
    // Slots allocated (tweens and sequences share them).
    size_t SlotCount() const { return slotCount_; }

private:
    friend class TweenRef;
    friend class Tween;
    friend class Sequence;
    class Busy;

    tween_detail::Slot* Find(TweenId id);
    tween_detail::Slot& At(uint32_t index) const;
    TweenId Create(uint8_t kind, float duration);
    Tween Make(uint8_t kind, float duration);
    void Grow();

    void Advance(uint32_t index, double dt);
    void Startup(uint32_t index, bool silent);
    void Goto(uint32_t index, double position, bool silent, bool forceEnd = false);
    void GotoTween(uint32_t index, double position, bool silent, bool forceEnd);
    void GotoSequence(uint32_t index, double position, bool silent, bool forceEnd);
    void Render(uint32_t seq, double from, double to, bool inclusiveFrom, bool silent);
    void Apply(tween_detail::Slot& s, float t);
    void KillSlot(uint32_t index, bool complete);
    void MarkDead(uint32_t index);
    void FreePending();
    bool Alive(uint32_t index, uint32_t generation) const;

    std::vector<std::unique_ptr<tween_detail::Slot[]>> chunks_;
    size_t slotCount_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pendingFree_;
    std::vector<uint32_t> active_;                             // top-level items in creation order
    std::vector<std::vector<tween_detail::Child>> childPool_;  // spare child lists for sequences
    size_t tweenLimit_;     // a warning when more tweens than this are alive, then it doubles
    size_t sequenceLimit_;  // likewise for sequences
    size_t sequenceCapacity_;
    size_t tweensAlive_ = 0;
    size_t sequencesAlive_ = 0;
    size_t alive_ = 0;
    int busy_ = 0;  // > 0 while callbacks may be on the stack: slots are freed afterwards
    bool updating_ = false;
};

// The game's default manager; tests reset it between cases.
struct Tweens {
    static TweenManager& Main();
    static void ResetMain() { Main().Clear(); }
};

}  // namespace sh
