/*
 * Implements the handles through which tweens and sequences are configured and controlled. A
 * handle holds only a manager and an id; each operation looks the slot up again and does nothing
 * if it is gone. Settings that fix timing or end values are refused once the tween has started,
 * while ease, target, time source and callbacks can still change. From() settles both end values
 * at once, and a sequence records its children with their start offsets and grows its own duration
 * to cover them.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace sh {

using namespace tween_detail;

// A default-constructed handle has no manager and behaves like a stale one. Callers must check for
// null.
Slot* TweenRef::Get() const {
    return manager_ ? manager_->Find(id_) : nullptr;
}

// A stale handle gives null silently; only a live tween that has started is worth a warning.
Slot* TweenRef::GetUnstarted(const char* what) const {
    Slot* s = Get();
    if (s && s->started) {
        Log::Warning("Tween: ", what, " on a tween that has already started; ignored");
        return nullptr;
    }
    return s;
}

bool TweenRef::IsActive() const {
    return Get() != nullptr;
}

bool TweenRef::IsPlaying() const {
    const Slot* s = Get();
    return s && !s->paused;
}

void TweenRef::Kill(bool complete) {
    Slot* s = Get();
    if (!s) return;
    // The parent sequence refers to this slot by index and has counted its length, so a child is
    // not removed on its own.
    if (s->parent != kNone) {
        Log::Warning("Tween: Kill on a tween inside a sequence; kill the sequence instead");
        return;
    }
    // The low 32 bits of an id are the slot index; Sequence::Add() stores the same part for parent
    // and child.
    manager_->KillSlot(static_cast<uint32_t>(id_ & 0xffffffffu), complete);
}

void TweenRef::Pause() {
    if (Slot* s = Get()) s->paused = true;
}

void TweenRef::Play() {
    if (Slot* s = Get()) s->paused = false;
}

float TweenRef::Duration() const {
    const Slot* s = Get();
    // A stale handle reports 0, just like a tween of zero length; use IsActive() to tell them
    // apart.
    return s ? static_cast<float>(s->duration) : 0.0f;
}

float TweenRef::Elapsed() const {
    const Slot* s = Get();
    return s ? static_cast<float>(s->position) : 0.0f;
}

void TweenRef::DoSetDelay(float seconds) {
    Slot* s = GetUnstarted("SetDelay");
    if (!s) return;
    // Sequence::Add() has already turned the delay into the child's offset, so a later one would
    // not move it.
    if (s->parent != kNone) {
        Log::Warning("Tween: SetDelay on a tween already in a sequence; ignored");
        return;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("Tween: delay ", seconds, " refused; using 0");
        seconds = 0;
    }
    s->delay = seconds;
    s->delayLeft = seconds;
}

void TweenRef::DoSetLoops(int loops, LoopType type) {
    Slot* s = GetUnstarted("SetLoops");
    if (!s) return;
    // The sequence's duration was computed from the loop count when the child was added.
    if (s->parent != kNone) {
        Log::Warning("Tween: SetLoops on a tween already in a sequence; ignored");
        return;
    }
    // kInfiniteLoops is -1, so 0 and anything from -2 down becomes a single run.
    if (loops == 0 || loops < kInfiniteLoops) {
        Log::Warning("Tween: ", loops, " loops refused; running once");
        loops = 1;
    }
    s->loops = loops;
    s->loopType = type;
}

void TweenRef::DoSetTarget(const void* target) {
    if (Slot* s = Get()) s->target = target;
}

void TweenRef::DoSetUpdate(bool realTime) {
    if (Slot* s = Get()) s->realTime = realTime;
}

void TweenRef::DoOnStart(std::function<void()> fn) {
    // This setter and the ones below replace the earlier callback; they do not add a second one.
    if (Slot* s = Get()) s->onStart = std::move(fn);
}
void TweenRef::DoOnUpdate(std::function<void()> fn) {
    if (Slot* s = Get()) s->onUpdate = std::move(fn);
}
void TweenRef::DoOnStepComplete(std::function<void()> fn) {
    if (Slot* s = Get()) s->onStepComplete = std::move(fn);
}
void TweenRef::DoOnComplete(std::function<void()> fn) {
    if (Slot* s = Get()) s->onComplete = std::move(fn);
}
void TweenRef::DoOnKill(std::function<void()> fn) {
    if (Slot* s = Get()) s->onKill = std::move(fn);
}

// ---- Tween -----------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (Slot* s = Get()) s->ease = ease;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Set this before From(), which reads the flag at once and then clears it.
    if (Slot* s = GetUnstarted("SetRelative")) s->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (Slot* s = GetUnstarted("SetSpeedBased")) s->speedBased = speedBased;
    return *this;
}

namespace {
// Logs the refusal itself, so callers only need to return.
bool FromAllowed(const Slot& s) {
    if (s.kind == Kind::Punch || s.kind == Kind::Shake || s.kind == Kind::Jump || s.kind == Kind::Sequence) {
        Log::Warning("Tween: From() does not apply to punch, shake, jump or sequences; ignored");
        return false;
    }
    return true;
}

template <class T>
const Access<T>* AccessOf(const Slot& s) {
    // Gives null when the slot's accessors are for another value type; FromValue() uses this as
    // its type check.
    return std::get_if<Access<T>>(&s.access);
}

// Put and Take pack a value into the slot's float array and unpack it. Both must use the same
// component order, and Color and Quat need four floats.
void Put(float* v, float a) {
    v[0] = a;
}
void Put(float* v, Vec2 a) {
    v[0] = a.x, v[1] = a.y;
}
void Put(float* v, Vec3 a) {
    v[0] = a.x, v[1] = a.y, v[2] = a.z;
}
void Put(float* v, Color c) {
    v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
}
void Put(float* v, Quat q) {
    v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
}

template <class T>
T Take(const float* v);
template <>
float Take<float>(const float* v) {
    return v[0];
}
template <>
Vec2 Take<Vec2>(const float* v) {
    return {v[0], v[1]};
}
template <>
Vec3 Take<Vec3>(const float* v) {
    return {v[0], v[1], v[2]};
}
template <>
Color Take<Color>(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}
template <>
Quat Take<Quat>(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}

template <class T>
T Plus(T a, T b) {
    return a + b;
}
template <>
Quat Plus<Quat>(Quat a, Quat b) {
    // Rotations combine by multiplication, where the order of a and b matters; normalising removes
    // the rounding error in length.
    return (a * b).Normalized();
}
template <>
Vec2 Plus<Vec2>(Vec2 a, Vec2 b) {
    return a + b;
}

// Fixes the start (and, when relative, the end) now and shows the start value at once.
template <class T>
void FromValue(Slot& s, const T* start) {
    const Access<T>* a = AccessOf<T>(s);
    if (!a) {
        Log::Warning("Tween: From() with a value of the wrong type; ignored");
        return;
    }
    const T current = a->get ? a->get() : T{};
    // Until now s.end holds the value the caller gave, which may be a change rather than a target.
    // It has to be read before Put overwrites it.
    const T given = Take<T>(s.end);
    T from, to;
    // Example with current 10, given 5 and relative set: From(2) runs from 12 to 15, while From()
    // runs from 15 to 10. Without relative they run from 2 to 5 and from 5 to 10.
    if (start) {
        from = s.relative ? Plus(current, *start) : *start;
        to = s.relative ? Plus(current, given) : given;
    } else {
        from = s.relative ? Plus(current, given) : given;
        to = current;
    }
    Put(s.start, from);
    Put(s.end, to);
    s.startSet = s.endSet = true;
    s.relative = false;  // both ends are absolute now
    // Applied right away, even if a delay is still to come, so the object does not show its old
    // value meanwhile.
    if (a->set) a->set(from);
}

template <class T>
void FromAny(Slot& s, const T* start) {
    if (!FromAllowed(s)) return;
    FromValue<T>(s, start);
}
}  // namespace

Tween& Tween::From() {
    Slot* s = GetUnstarted("From");
    if (!s || !FromAllowed(*s)) return *this;
    // With no argument to deduce the type from, the slot's kind selects it. Euler angles are
    // stored as a Vec3.
    switch (s->kind) {
        case Kind::Float:
            FromValue<float>(*s, nullptr);
            break;
        case Kind::Vec2:
            FromValue<Vec2>(*s, nullptr);
            break;
        case Kind::Vec3:
        case Kind::Euler:
            FromValue<Vec3>(*s, nullptr);
            break;
        case Kind::Color:
            FromValue<Color>(*s, nullptr);
            break;
        case Kind::Quat:
            FromValue<Quat>(*s, nullptr);
            break;
        default:
            break;
    }
    return *this;
}

Tween& Tween::From(float start) {
    // The argument type picks the overload, and it must match the tween's own: a float start on a
    // Vec3 tween is ignored with a warning.
    if (Slot* s = GetUnstarted("From")) FromAny(*s, &start);
    return *this;
}
Tween& Tween::From(Vec2 start) {
    if (Slot* s = GetUnstarted("From")) FromAny(*s, &start);
    return *this;
}
Tween& Tween::From(Vec3 start) {
    if (Slot* s = GetUnstarted("From")) FromAny(*s, &start);
    return *this;
}
Tween& Tween::From(Color start) {
    if (Slot* s = GetUnstarted("From")) FromAny(*s, &start);
    return *this;
}
Tween& Tween::From(Quat start) {
    if (Slot* s = GetUnstarted("From")) FromAny(*s, &start);
    return *this;
}

// ---- Sequence --------------------------------------------------------------------------------

void Sequence::Add(double atTime, const TweenRef& item, bool join) {
    Slot* seq = GetUnstarted("adding to a sequence");
    if (!seq) return;
    Slot* child = item.Get();
    // Ids only have meaning within one manager, so an item from another manager could not be found
    // by its index.
    if (!child || item.manager_ != manager_) {
        Log::Warning("Sequence: the item is not a live tween of this manager; ignored");
        return;
    }
    if (child == seq || child->parent != kNone || child->started) {
        Log::Warning("Sequence: the item is this sequence, already in one, or already playing; ignored");
        return;
    }
    // A count of -1 would make the length below negative, and a sequence needs a finite duration.
    if (child->loops < 0) {
        Log::Warning("Sequence: infinite loops inside a sequence run once");
        child->loops = 1;
    }
    if (!std::isfinite(atTime) || atTime < 0) {
        Log::Warning("Sequence: insert time ", atTime, " refused; using 0");
        atTime = 0;
    }
    // Joining ignores atTime. lastInsertAt excludes the item's delay, so joined items share the
    // same start and each applies its own delay to it.
    const double start = join ? seq->lastInsertAt : atTime;
    // The child's delay becomes part of its place in the sequence.
    const double at = start + child->delay;
    // Cleared because the offset now contains it; otherwise the delay would count twice.
    child->delay = 0;
    child->delayLeft = 0;
    child->parent = static_cast<uint32_t>(id_ & 0xffffffffu);
    child->realTime = false;
    // Entries stay in the order they were added, not sorted by time: Insert() can put an early
    // item after a later one.
    seq->children.push_back({at, static_cast<uint32_t>(item.id_ & 0xffffffffu), nullptr});
    seq->lastInsertAt = start;
    const double length = child->loops * child->duration;
    // Takes the larger value because an inserted item may end before the current end. Appending to
    // 1 s an item with delay 0.25, duration 0.5 and two loops gives offset 1.25 and a new end at
    // 2.25.
    seq->duration = std::max(seq->duration, at + length);
}

Sequence& Sequence::Append(const TweenRef& item) {
    if (Slot* seq = Get()) Add(seq->duration, item, false);
    return *this;
}

Sequence& Sequence::Join(const TweenRef& item) {
    Add(0, item, true);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenRef& item) {
    Add(atTime, item, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Slot* seq = GetUnstarted("AppendInterval");
    if (!seq) return *this;
    // A bad interval is dropped whole, leaving both the duration and the join point unchanged.
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("Sequence: interval ", seconds, " refused");
        return *this;
    }
    // The gap counts as the item added last: after a 1 s interval on a 2 s sequence, Join() starts
    // at 2 and Append() at 3.
    seq->lastInsertAt = seq->duration;
    seq->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (Slot* seq = Get()) AddCallback(seq->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    AddCallback(atTime, std::move(fn));
    return *this;
}

void Sequence::AddCallback(double atTime, std::function<void()> fn) {
    Slot* seq = GetUnstarted("adding a callback to a sequence");
    if (!seq) return;
    if (!std::isfinite(atTime) || atTime < 0) {
        Log::Warning("Sequence: callback time ", atTime, " refused; using 0");
        atTime = 0;
    }
    // kNone in place of a slot index marks an entry that is a callback and not a tween.
    seq->children.push_back({atTime, kNone, std::move(fn)});
    // A following Join() starts at the callback's time, and a callback placed past the end
    // lengthens the sequence.
    seq->lastInsertAt = atTime;
    seq->duration = std::max(seq->duration, atTime);
}

}  // namespace sh
