#pragma once
// Internal: the record of one tween or sequence. Not part of the public API.

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace sh::tween_detail {

constexpr uint32_t kNone = UINT32_MAX;

enum class Kind : uint8_t { Float, Vec2, Vec3, Color, Quat, Euler, Punch, Shake, Jump, Sequence };

template <class T>
struct Access {
    std::function<T()> get;
    std::function<void(T)> set;
};
using AnyAccess =
    std::variant<std::monostate, Access<float>, Access<Vec2>, Access<Vec3>, Access<Color>, Access<Quat>>;

// A sequence entry: a tween or sequence (slot), or a callback (slot == kNone).
struct Child {
    double at = 0;  // start in the sequence's time, the child's own delay included
    uint32_t slot = kNone;
    std::function<void()> callback;
};

struct Slot {
    uint32_t generation = 1;
    bool alive = false;
    Kind kind = Kind::Float;
    AnyAccess access;

    // Values as up to four floats: start, end as given (or the change, when relative), change.
    float start[4] = {};
    float end[4] = {};
    float change[4] = {};
    bool startSet = false;  // From(): the start is already fixed
    bool endSet = false;    // the end is absolute (a relative end has been resolved)
    bool relative = false;
    bool speedBased = false;
    RotateMode rotateMode = RotateMode::Shortest;
    // Punch, shake, jump.
    int vibrato = 10;
    float elasticity = 1;
    float height = 0;
    int jumps = 1;
    uint32_t seed = 1;

    Ease ease = Ease::Linear;
    float delay = 0;
    double delayLeft = 0;
    double duration = 0;  // one loop
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool paused = false;
    bool started = false;
    bool complete = false;
    const void* target = nullptr;

    uint32_t parent = kNone;  // the sequence holding this one
    double position = 0;      // time played, loops included, delay excluded
    int completedLoops = 0;

    // Sequences.
    std::vector<Child> children;
    double lastInsertAt = 0;
    int loopIndex = 0;
    double timeline = 0;  // position inside the current loop, after yoyo mirroring
    bool rendered = false;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

}  // namespace sh::tween_detail
