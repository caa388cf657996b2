/*
 * Runs timed value changes kept in a pool of slots, each addressed by an index plus a generation.
 * The factory methods fill a slot through Create. Update then walks active_, where Advance uses up
 * the delay, Startup fixes the start and end values, and Goto evaluates a time position and calls
 * the setter. A sequence has no value of its own: GotoSequence turns its position into stretches
 * of a timeline, and Render hands local times to the children through the same Goto. Killing has
 * two stages: MarkDead makes ids stale at once, while FreePending releases slots only when busy_
 * is back to zero, since a callback may kill the very slot it runs from.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenShapes.h"
#include "engine/tween/TweenSlot.h"

namespace sh {

using namespace tween_detail;

namespace {
constexpr uint32_t kChunk = 256;
// Frame deltas summed in floating point land a hair short of round figures.
constexpr double kEps = 1e-6;
constexpr size_t kChildReserve = 16;

// An id packs the generation into the high 32 bits and the slot index into the low 32. Index 5
// with generation 2 gives 0x200000005.
uint32_t IndexOf(TweenId id) {
    return static_cast<uint32_t>(id & 0xffffffffu);
}
uint32_t GenerationOf(TweenId id) {
    return static_cast<uint32_t>(id >> 32);
}
TweenId MakeId(uint32_t index, uint32_t generation) {
    return (static_cast<TweenId>(generation) << 32) | index;
}

// Negative, infinite and NaN durations become 0, so the loop arithmetic in Locate never divides by
// or multiplies with them.
double SafeDuration(float duration, const char* what) {
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning("Tween: ", what, " duration ", duration, " refused; using 0");
        return 0;
    }
    return duration;
}

// Length over all loops, without the delay. A negative loop count means endless and gives
// infinity, which callers can still use in std::min and in comparisons.
double FullDuration(const Slot& s) {
    return s.loops < 0 ? std::numeric_limits<double>::infinity() : s.duration * s.loops;
}
}  // namespace

TweenManager::TweenManager(size_t tweenCapacity, size_t sequenceCapacity)
    : tweenLimit_(tweenCapacity), sequenceLimit_(sequenceCapacity), sequenceCapacity_(sequenceCapacity) {
    // Slots come in whole chunks, so the pool can start larger than asked: 2000 + 50 needs nine
    // chunks of 256, which is 2304 slots.
    const size_t want = tweenCapacity + sequenceCapacity;
    while (slotCount_ < want) Grow();
    active_.reserve(want);
    pendingFree_.reserve(want);
    // Spare child lists with their storage already reserved. Create moves one into a new sequence
    // and FreePending returns it with its capacity intact.
    childPool_.resize(sequenceCapacity);
    for (auto& list : childPool_) list.reserve(kChildReserve);
}

// Defined here because destroying the chunks and child lists needs the complete Slot and Child
// types, and the header only has a forward declaration of Child.
TweenManager::~TweenManager() = default;

// Marks a stretch in which user callbacks may be on the stack: slots are only freed after it.
class TweenManager::Busy {
public:
    explicit Busy(TweenManager& m) : m_(m) { ++m_.busy_; }
    ~Busy() { --m_.busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenManager& m_;
};

TweenManager& Tweens::Main() {
    // Built on the first call with the default capacities.
    static TweenManager manager;
    return manager;
}

// No bounds or liveness check: the index must come from the manager's own lists or have passed
// Find.
Slot& TweenManager::At(uint32_t index) const {
    return chunks_[index / kChunk][index % kChunk];
}

// Adds one chunk. Existing slots never move, since chunks_ holds pointers to separately allocated
// arrays; a Slot& therefore stays valid while a callback creates more tweens.
void TweenManager::Grow() {
    chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    const uint32_t first = static_cast<uint32_t>(slotCount_);
    slotCount_ += kChunk;
    // Room for every slot, so handing slots back in FreePending does not have to reallocate this
    // list.
    free_.reserve(slotCount_);
    for (uint32_t i = kChunk; i-- > 0;) free_.push_back(first + i);  // lowest index handed out first
}

// Resolves an id held by a caller. It gives null for an index out of range, a dead slot, or a slot
// that has been reused since, because MarkDead changes the generation.
Slot* TweenManager::Find(TweenId id) {
    const uint32_t index = IndexOf(id);
    if (index >= slotCount_) return nullptr;
    Slot& s = At(index);
    return s.alive && s.generation == GenerationOf(id) ? &s : nullptr;
}

// Meant for code that saved index and generation before running a callback. Checking alive alone
// would not be enough if the slot had been given to a new tween meanwhile.
bool TweenManager::Alive(uint32_t index, uint32_t generation) const {
    const Slot& s = At(index);
    return s.alive && s.generation == generation;
}

// Takes a free slot, resets it and puts it at the end of the run list. Sequences and tweens share
// the slots but are counted against separate limits.
TweenId TweenManager::Create(uint8_t kind, float duration) {
    if (free_.empty()) Grow();
    const uint32_t index = free_.back();
    free_.pop_back();
    Slot& s = At(index);
    // The generation has to survive the reset below; otherwise old ids for this slot could match
    // again.
    const uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.alive = true;
    s.kind = static_cast<Kind>(kind);
    s.duration = SafeDuration(duration, "a");
    // The limit only spaces out the warnings; slots are added above when free_ runs empty. With a
    // limit of 2000 the 2001st living tween warns and raises it to 4000, so the next warning comes
    // at 4001. The minimum of 1 lets a limit of 0 grow too.
    if (s.kind != Kind::Sequence && ++tweensAlive_ > tweenLimit_) {
        Log::Warning("TweenManager: more than ", tweenLimit_, " tweens alive; growing the pool");
        tweenLimit_ = std::max<size_t>(tweenLimit_ * 2, 1);
    }
    if (s.kind == Kind::Sequence) {
        if (++sequencesAlive_ > sequenceLimit_) {
            Log::Warning("TweenManager: more than ", sequenceLimit_, " sequences alive; growing the pool");
            sequenceLimit_ = std::max<size_t>(sequenceLimit_ * 2, 1);
        }
        // When the spares are used up, the sequence keeps its empty list and allocates as children
        // are added.
        if (!childPool_.empty()) {
            s.children = std::move(childPool_.back());
            childPool_.pop_back();
        }
    }
    active_.push_back(index);
    ++alive_;
    return MakeId(index, generation);
}

Tween TweenManager::Make(uint8_t kind, float duration) {
    return Tween(this, Create(kind, duration));
}

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
    Tween t = Make(static_cast<uint8_t>(Kind::Float), duration);
    // Find cannot return null here, as Create has just marked this slot alive under this id.
    Slot& s = *Find(t.Id());
    s.access = Access<float>{std::move(get), std::move(set)};
    s.end[0] = end;
    return t;
}

Tween TweenManager::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    Tween t = Make(static_cast<uint8_t>(Kind::Vec2), duration);
    Slot& s = *Find(t.Id());
    s.access = Access<Vec2>{std::move(get), std::move(set)};
    s.end[0] = end.x;
    s.end[1] = end.y;
    return t;
}

namespace {
void Store(float* v, Vec3 a) {
    v[0] = a.x, v[1] = a.y, v[2] = a.z;
}
void Store(float* v, Color c) {
    v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
}
void Store(float* v, Quat q) {
    v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
}
void Store(float* v, Vec2 a) {
    v[0] = a.x, v[1] = a.y;
}
void Store(float* v, float a) {
    v[0] = a;
}
Vec3 V3(const float* v) {
    return {v[0], v[1], v[2]};
}
}  // namespace

Tween TweenManager::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    Tween t = Make(static_cast<uint8_t>(Kind::Vec3), duration);
    Slot& s = *Find(t.Id());
    s.access = Access<Vec3>{std::move(get), std::move(set)};
    Store(s.end, end);
    return t;
}

Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                       float duration) {
    Tween t = Make(static_cast<uint8_t>(Kind::Color), duration);
    Slot& s = *Find(t.Id());
    s.access = Access<Color>{std::move(get), std::move(set)};
    Store(s.end, end);
    return t;
}

Tween TweenManager::To(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration) {
    Tween t = Make(static_cast<uint8_t>(Kind::Quat), duration);
    Slot& s = *Find(t.Id());
    s.access = Access<Quat>{std::move(get), std::move(set)};
    // Normalized because Slerp and Angle work on rotations, which only unit quaternions represent.
    Store(s.end, end.Normalized());
    return t;
}

Tween TweenManager::ToEuler(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 endDegrees,
                            float duration, RotateMode mode) {
    Tween t = Make(static_cast<uint8_t>(Kind::Euler), duration);
    Slot& s = *Find(t.Id());
    s.access = Access<Vec3>{std::move(get), std::move(set)};
    Store(s.end, endDegrees);
    s.rotateMode = mode;
    return t;
}

Tween TweenManager::Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch,
                          float duration, int vibrato, float elasticity) {
    Tween t = Make(static_cast<uint8_t>(Kind::Punch), duration);
    Slot& s = *Find(t.Id());
    s.access = Access<Vec3>{std::move(get), std::move(set)};
    // For a punch, end holds the amplitude per axis and not a target value. Startup therefore
    // leaves it alone, and Apply scales it by the wave and adds it to the start.
    Store(s.end, punch);
    s.vibrato = vibrato;
    // The finite check comes first because clamping does not reliably turn NaN into a number in
    // range.
    s.elasticity = Clamp01(std::isfinite(elasticity) ? elasticity : 1.0f);
    return t;
}

Tween TweenManager::Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                          Vec3 strength, int vibrato, uint32_t seed) {
    Tween t = Make(static_cast<uint8_t>(Kind::Shake), duration);
    Slot& s = *Find(t.Id());
    s.access = Access<Vec3>{std::move(get), std::move(set)};
    // As with a punch, end is an amplitude here, not a destination.
    Store(s.end, strength);
    s.vibrato = vibrato;
    s.seed = seed;
    return t;
}

Tween TweenManager::Jump(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float height,
                         int jumps, float duration) {
    Tween t = Make(static_cast<uint8_t>(Kind::Jump), duration);
    Slot& s = *Find(t.Id());
    s.access = Access<Vec3>{std::move(get), std::move(set)};
    Store(s.end, end);
    s.height = height;
    // At least one hop, so zero or negative counts never reach HopHeight.
    s.jumps = jumps < 1 ? 1 : jumps;
    return t;
}

Sequence TweenManager::NewSequence() {
    return Sequence(this, Create(static_cast<uint8_t>(Kind::Sequence), 0));
}

// ---- values ----------------------------------------------------------------------------------

namespace {
// How many of the four floats carry meaning. The default covers the kinds that work on a Vec3:
// plain, Euler, punch, shake and jump.
int Components(Kind k) {
    switch (k) {
        case Kind::Float:
            return 1;
        case Kind::Vec2:
            return 2;
        case Kind::Color:
        case Kind::Quat:
            return 4;
        default:
            return 3;
    }
}

// Reads the current value; false when the tween has no getter.
bool Read(const Slot& s, float* out) {
    if (auto* a = std::get_if<Access<float>>(&s.access)) {
        if (!a->get) return false;
        Store(out, a->get());
    } else if (auto* a2 = std::get_if<Access<Vec2>>(&s.access)) {
        if (!a2->get) return false;
        Store(out, a2->get());
    } else if (auto* a3 = std::get_if<Access<Vec3>>(&s.access)) {
        if (!a3->get) return false;
        Store(out, a3->get());
    } else if (auto* c = std::get_if<Access<Color>>(&s.access)) {
        if (!c->get) return false;
        Store(out, c->get());
    } else if (auto* q = std::get_if<Access<Quat>>(&s.access)) {
        if (!q->get) return false;
        Store(out, q->get());
    } else {
        return false;
    }
    return true;
}

// Hands the value to the user's setter, picking the accessor as Read does. A missing setter is
// skipped, so a tween without one still runs its timing and callbacks.
void Write(const Slot& s, const float* v) {
    if (auto* a = std::get_if<Access<float>>(&s.access)) {
        if (a->set) a->set(v[0]);
    } else if (auto* a2 = std::get_if<Access<Vec2>>(&s.access)) {
        if (a2->set) a2->set(Vec2{v[0], v[1]});
    } else if (auto* a3 = std::get_if<Access<Vec3>>(&s.access)) {
        if (a3->set) a3->set(V3(v));
    } else if (auto* c = std::get_if<Access<Color>>(&s.access)) {
        if (c->set) c->set(Color{v[0], v[1], v[2], v[3]});
    } else if (auto* q = std::get_if<Access<Quat>>(&s.access)) {
        if (q->set) q->set(Quat{v[0], v[1], v[2], v[3]});
    }
}

Quat Q(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}

// a "plus" b: a rotation composes, everything else adds.
void Offset(Kind k, const float* a, const float* b, float* out) {
    if (k == Kind::Quat) {
        Store(out, (Q(a) * Q(b)).Normalized());
        return;
    }
    for (int i = 0; i < 4; ++i) out[i] = a[i] + b[i];
}

// Distance covered, as Startup needs it for speed-based tweens: the angle for a rotation,
// otherwise the length of the change vector. A change of (3, 4, 0) gives 5. It reads s.change,
// which must be filled in first.
double Magnitude(const Slot& s) {
    if (s.kind == Kind::Quat) return Angle(Q(s.start), Q(s.end));
    double sum = 0;
    for (int i = 0; i < Components(s.kind); ++i) sum += double(s.change[i]) * s.change[i];
    return std::sqrt(sum);
}
}  // namespace

// Runs once per slot, on the first advance or seek. It fixes the start, end and change, and may
// replace the duration, so it has to come before Locate. The caller must check that the slot is
// still alive afterwards, since onStart can kill it.
void TweenManager::Startup(uint32_t index, bool silent) {
    Slot& s = At(index);
    s.started = true;
    if (s.kind != Kind::Sequence) {
        // A start value that was already set is kept and the getter is not called.
        if (!s.startSet) {
            if (!Read(s, s.start)) Log::Warning("Tween: no getter; starting from zero");
            s.startSet = true;
        }
        const bool offsetShape = s.kind == Kind::Punch || s.kind == Kind::Shake;
        if (!offsetShape) {
            // Turns a relative end into an absolute one. The endSet flag keeps the offset from
            // being added twice. From start 10 with a given end of 5, end becomes 15.
            if (s.relative && !s.endSet) {
                float given[4];
                std::copy(s.end, s.end + 4, given);
                Offset(s.kind, s.start, given, s.end);
                s.endSet = true;
            }
            for (int i = 0; i < 4; ++i) s.change[i] = s.end[i] - s.start[i];
            // Shortest way per angle, unless the change was given outright.
            if (s.kind == Kind::Euler && s.rotateMode == RotateMode::Shortest && !s.relative)
                for (int i = 0; i < 3; ++i) s.change[i] = WrapAngle(s.change[i]);
            // In this mode the duration field holds units per second until now. A change of length
            // 10 at speed 5 becomes 2 seconds. Inside a sequence the conversion is left out.
            if (s.speedBased) {
                if (s.parent != kNone) {
                    Log::Warning("Tween: speed-based tweens inside a sequence use their duration as seconds");
                } else {
                    const double speed = s.duration;
                    s.duration = speed > 0 ? Magnitude(s) / speed : 0;
                    if (!(speed > 0))
                        Log::Warning("Tween: speed ", speed, " refused; the tween ends at once");
                }
            }
        } else if (s.speedBased) {
            Log::Warning("Tween: punch and shake tweens cannot be speed-based");
        }
    }
    if (!silent && s.onStart) s.onStart();
}

// Writes the value for progress t, from 0 to 1 within a loop. The eased e may leave that range
// with an overshooting curve.
void TweenManager::Apply(Slot& s, float t) {
    const float e = EaseValue(s.ease, t);
    float v[4];
    switch (s.kind) {
        case Kind::Quat:
            Store(v, Slerp(Q(s.start), Q(s.end), e));
            break;
        case Kind::Punch: {
            const float w = PunchWave(e, SwingCount(s.vibrato, s.duration), s.elasticity);
            Store(v, V3(s.start) + V3(s.end) * w);
            break;
        }
        case Kind::Shake:
            Store(v, V3(s.start) + ShakeOffset(e, SwingCount(s.vibrato, s.duration), V3(s.end), s.seed));
            break;
        case Kind::Jump:
            // The straight path comes first and the hop is then added to y alone, so the height is
            // measured from the line between start and end.
            Store(v, V3(s.start) + V3(s.change) * e);
            v[1] += s.height * HopHeight(e, s.jumps);
            break;
        default:
            for (int i = 0; i < 4; ++i) v[i] = s.start[i] + s.change[i] * e;
            // Land exactly on the end value, not on start + (end - start) (for a short-way turn
            // the two are the same angle).
            if (e == 1)
                for (int i = 0; i < 4; ++i) v[i] = s.end[i];
            break;
    }
    Write(s, v);
}

// ---- time ------------------------------------------------------------------------------------

void TweenManager::Update(float gameDelta, float realDelta) {
    if (updating_) {
        Log::Warning("TweenManager: Update called from inside a tween callback; ignored");
        return;
    }
    // A bad delta counts as no time passing, so NaN cannot get into the stored positions.
    if (!std::isfinite(gameDelta) || gameDelta < 0) gameDelta = 0;
    if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
    updating_ = true;
    {
        Busy busy(*this);
        const size_t count = active_.size();  // tweens made during this update start in the next
        for (size_t i = 0; i < count; ++i) {
            // Looked up by index on each turn, because a callback that creates tweens can
            // reallocate active_.
            const uint32_t index = active_[i];
            Slot& s = At(index);
            if (!s.alive || s.parent != kNone || s.paused) continue;
            const uint32_t generation = s.generation;
            try {
                Advance(index, s.realTime ? realDelta : gameDelta);
            } catch (const std::exception& e) {
                Log::Error("Tween: a callback threw (", e.what(), "); the tween is killed");
                // The callback may have killed the tween before throwing. The slot cannot be
                // reused yet, as busy_ is above zero, so this check tells the two cases apart.
                if (Alive(index, generation)) MarkDead(index);
            } catch (...) {
                Log::Error("Tween: a callback threw; the tween is killed");
                if (Alive(index, generation)) MarkDead(index);
            }
        }
    }
    updating_ = false;
    // Has to follow the end of the Busy scope, or it would return without freeing anything.
    FreePending();
}

// Moves one top-level item by dt and kills it once it is complete.
void TweenManager::Advance(uint32_t index, double dt) {
    Slot& s = At(index);
    const uint32_t generation = s.generation;
    if (!s.started) {
        s.delayLeft -= dt;
        if (s.delayLeft > kEps) return;
        // Time beyond the delay goes into the tween. With 0.2 s of delay left and a step of 0.3 s,
        // the tween starts 0.1 s in, so its timing does not depend on the frame rate.
        dt = std::max(0.0, -s.delayLeft);
        s.delayLeft = 0;
        Startup(index, false);
        if (!Alive(index, generation)) return;
    }
    Goto(index, s.position + dt, false);
    if (Alive(index, generation) && s.complete) KillSlot(index, false);
}

void TweenManager::Goto(uint32_t index, double position, bool silent, bool forceEnd) {
    if (At(index).kind == Kind::Sequence)
        GotoSequence(index, position, silent, forceEnd);
    else
        GotoTween(index, position, silent, forceEnd);
}

namespace {
struct LoopPoint {
    int loop;      // 0-based
    double local;  // seconds into it
    bool done;
    double position;
};

// Where `position` falls among the loops; forceEnd: the end of the current loop, as the last.
LoopPoint Locate(const Slot& s, double position, bool forceEnd) {
    const double d = s.duration;
    const bool infinite = s.loops < 0;
    // Without length there are no loops to step through: the item is done at once, even when it is
    // set to loop endlessly.
    if (d <= 0) return {infinite ? 0 : s.loops - 1, 0, true, 0};
    if (forceEnd) {
        if (infinite) {
            // An endless item has no last loop, so the current one is used. With d = 2 and
            // position 5, k is 2 and the item ends at position 6.
            const int k = static_cast<int>(std::floor(s.position / d));
            return {k, d, true, (k + 1) * d};
        }
        return {s.loops - 1, d, true, FullDuration(s)};
    }
    position = std::max(0.0, position);
    if (!infinite && position >= FullDuration(s) - kEps) return {s.loops - 1, d, true, FullDuration(s)};
    int k = static_cast<int>(std::floor(position / d));
    double local = position - k * d;
    // With d = 1 and three loops, position 1.9999995 gives k = 1 and local 0.9999995. That is
    // within kEps of the boundary, so it counts as loop 2 at local 0.
    if (local >= d - kEps) {  // on a loop boundary: the next loop has begun
        ++k;
        local = 0;
    }
    return {k, local, false, position};
}

// Loops count from 0, so a yoyo runs backwards in loops 1, 3, 5 and so on.
bool Mirrored(const Slot& s, int loop) {
    return s.loopType == LoopType::Yoyo && (loop & 1);
}
}  // namespace

// Seeks a tween to an absolute position, forwards or back. The order is the setter, onUpdate,
// onStepComplete for each loop finished, then onComplete. A silent seek still calls the setter but
// skips these callbacks.
void TweenManager::GotoTween(uint32_t index, double position, bool silent, bool forceEnd) {
    Slot& s = At(index);
    const uint32_t generation = s.generation;
    if (!s.started) {
        Startup(index, silent);
        if (!Alive(index, generation)) return;
    }
    const LoopPoint p = Locate(s, position, forceEnd);
    float t = s.duration > 0 ? static_cast<float>(p.local / s.duration) : 1.0f;
    if (Mirrored(s, p.loop)) t = 1 - t;
    Apply(s, t);
    // Kept so that a long step reports each loop it passed: going from 1 completed loop to 3 calls
    // onStepComplete twice. Going back calls it not at all.
    const int before = s.completedLoops;
    s.completedLoops = p.done ? p.loop + 1 : p.loop;
    s.position = p.position;
    // Moving back from the end clears the flag, which lets onComplete fire again on the next
    // arrival.
    if (!p.done) s.complete = false;
    if (silent) {
        s.complete = p.done;
        return;
    }
    if (s.onUpdate) {
        s.onUpdate();
        if (!Alive(index, generation)) return;
    }
    for (int i = before; i < s.completedLoops && s.onStepComplete; ++i) {
        s.onStepComplete();
        if (!Alive(index, generation)) return;
    }
    if (p.done && !s.complete) {
        s.complete = true;
        if (s.onComplete) s.onComplete();
    }
}

// Splits the way from the old position to the new one at loop boundaries and renders each piece,
// so callbacks in loops passed within one step are not lost. Unlike GotoTween, it records the
// position before any child runs.
void TweenManager::GotoSequence(uint32_t index, double position, bool silent, bool forceEnd) {
    Slot& s = At(index);
    const uint32_t generation = s.generation;
    if (!s.started) {
        s.started = true;
        if (!silent && s.onStart) {
            s.onStart();
            if (!Alive(index, generation)) return;
        }
    }
    const double d = s.duration;
    const LoopPoint p = Locate(s, position, forceEnd);
    const bool yoyo = s.loopType == LoopType::Yoyo;
    auto startOf = [&](int k) { return Mirrored(s, k) ? d : 0.0; };
    auto endOf = [&](int k) { return Mirrored(s, k) ? 0.0 : d; };
    // Converts time in the loop to time on the children's timeline. With d = 4, local 1 in a
    // mirrored loop is timeline 3.
    const double target = Mirrored(s, p.loop) ? d - p.local : p.local;

    // On the very first render nothing at the starting time has fired yet, so a callback placed at
    // 0 must be included.
    const bool first = !s.rendered;
    s.rendered = true;
    const int oldLoop = s.loopIndex;
    const double oldTimeline = s.timeline;
    // Record the destination first: a callback may look at (or kill) the sequence.
    s.loopIndex = p.loop;
    s.timeline = target;
    s.position = p.position;
    auto alive = [&] { return Alive(index, generation); };

    if (p.loop == oldLoop) {
        Render(index, oldTimeline, target, first, silent);
    } else if (p.loop > oldLoop) {
        // Finishes the old loop, then plays the loops after it, the last only as far as the
        // target. With d = 2, going from position 1 to 5 with restarting loops renders 1 to 2, 0
        // to 2 and 0 to 1.
        Render(index, oldTimeline, endOf(oldLoop), first, silent);
        for (int k = oldLoop + 1; k <= p.loop && alive(); ++k) {
            if (!yoyo) Render(index, d, 0, false, true);  // rewind: every child back to its start
            // A restarted loop includes callbacks at 0. A yoyo leaves out its turning point,
            // because the pass that arrived there has already fired it.
            if (alive()) Render(index, startOf(k), k == p.loop ? target : endOf(k), !yoyo, silent);
        }
    } else {
        Render(index, oldTimeline, startOf(oldLoop), false, silent);
        for (int k = oldLoop - 1; k >= p.loop && alive(); --k) {
            // Going back with restarting loops, the children are first put silently at the end of
            // the earlier loop, so they can then be played backwards from there.
            if (!yoyo) Render(index, 0, d, false, true);
            if (alive()) Render(index, endOf(k), k == p.loop ? target : startOf(k), false, silent);
        }
    }
    if (!alive()) return;

    const int before = s.completedLoops;
    s.completedLoops = p.done ? p.loop + 1 : p.loop;
    if (!p.done) s.complete = false;
    if (silent) {
        s.complete = p.done;
        return;
    }
    if (s.onUpdate) {
        s.onUpdate();
        if (!alive()) return;
    }
    for (int i = before; i < s.completedLoops && s.onStepComplete; ++i) {
        s.onStepComplete();
        if (!alive()) return;
    }
    if (p.done && !s.complete) {
        s.complete = true;
        if (s.onComplete) s.onComplete();
    }
}

// Moves the sequence's children from timeline time `from` to `to` (within one loop).
void TweenManager::Render(uint32_t seq, double from, double to, bool inclusiveFrom, bool silent) {
    Slot& s = At(seq);
    const uint32_t generation = s.generation;
    const size_t n = s.children.size();
    if (to >= from) {
        for (size_t i = 0; i < n; ++i) {
            const Child& c = s.children[i];
            if (c.slot == kNone) {
                // The range is open at from and closed at to, so a callback on a frame boundary
                // fires once: steps 0 to 1 and 1 to 2 fire one at time 1 only in the first.
                const bool crossed = (c.at > from || (inclusiveFrom && c.at == from)) && c.at <= to;
                if (!silent && crossed && c.callback) {
                    c.callback();
                    if (!Alive(seq, generation)) return;
                }
                continue;
            }
            Slot& child = At(c.slot);
            if (to < c.at) continue;
            // Capped at the child's end, so a step that jumps past a child still brings it to its
            // final value. For a child at 1 lasting 2, timeline 5 gives local 2.
            const double local = std::min(to - c.at, FullDuration(child));
            // The exact comparison works for finished children because Locate stores FullDuration
            // itself as their position. Without it they would call their setter and onUpdate on
            // each frame.
            if (child.started && child.position == local) continue;  // already there
            Goto(c.slot, local, silent);
            if (!Alive(seq, generation)) return;
        }
    } else {
        // Backwards, the children are visited in reverse order. If several drive the same value,
        // the first in the list then writes last, and its value stands.
        for (size_t i = n; i-- > 0;) {
            const Child& c = s.children[i];
            if (c.slot == kNone) {
                if (!silent && c.at < from && c.at >= to && c.callback) {
                    c.callback();
                    if (!Alive(seq, generation)) return;
                }
                continue;
            }
            Slot& child = At(c.slot);
            // Skips children that never ran, those not yet reached at from, and those that to
            // still lies beyond.
            if (!child.started || from < c.at || to > c.at + FullDuration(child)) continue;
            const double local = std::max(0.0, to - c.at);
            if (child.position == local) continue;
            Goto(c.slot, local, silent);
            if (!Alive(seq, generation)) return;
        }
    }
}

// ---- lifetime --------------------------------------------------------------------------------

void TweenManager::KillSlot(uint32_t index, bool complete) {
    Slot& s = At(index);
    if (!s.alive) return;
    const uint32_t generation = s.generation;
    {
        Busy busy(*this);
        if (complete && !s.complete) {
            if (s.delayLeft > 0) s.delayLeft = 0;
            // With forceEnd, Locate ignores the position passed here. The infinity from an endless
            // loop does no harm, nor does a speed still stored as a duration.
            Goto(index, FullDuration(s), false, true);
        }
        if (Alive(index, generation)) {
            // Marked dead before onKill runs, so the item's id no longer resolves inside the
            // callback. The function object itself lives on, because Busy holds back the freeing.
            MarkDead(index);
            if (s.onKill) s.onKill();
        }
    }
    FreePending();
}

// Stops a slot at once without calling user code. The children of a sequence die with it, and
// their onKill does not run. Repeated calls are harmless, as a dead slot returns early and the
// counters drop once.
void TweenManager::MarkDead(uint32_t index) {
    Slot& s = At(index);
    if (!s.alive) return;
    s.alive = false;
    // The new generation makes existing ids stale. On overflow it skips 0, so no kill leaves a
    // slot with generation 0.
    if (++s.generation == 0) s.generation = 1;
    --alive_;
    pendingFree_.push_back(index);
    if (s.kind != Kind::Sequence) --tweensAlive_;
    if (s.kind == Kind::Sequence) {
        --sequencesAlive_;
        for (const Child& c : s.children)
            if (c.slot != kNone) MarkDead(c.slot);
    }
}

void TweenManager::FreePending() {
    if (busy_ > 0 || pendingFree_.empty()) return;
    // Dropping the functions below can destroy captured user objects, and their destructors may
    // call the manager again. This guard makes such a nested call return at once.
    Busy busy(*this);
    // Drop finished and nested entries from the run list before their slots can be reused.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [&](uint32_t i) {
                                     const Slot& s = At(i);
                                     return !s.alive || s.parent != kNone;
                                 }),
                  active_.end());
    for (size_t i = 0; i < pendingFree_.size(); ++i) {  // a destructor below may kill more
        Slot& s = At(pendingFree_[i]);
        s.access = {};
        s.onStart = s.onUpdate = s.onStepComplete = s.onComplete = s.onKill = nullptr;
        if (s.kind == Kind::Sequence) {
            // clear() destroys the children but keeps the storage, which is what makes the list
            // worth returning to the pool.
            s.children.clear();
            if (childPool_.size() < sequenceCapacity_) childPool_.push_back(std::move(s.children));
            s.children = {};
        }
        free_.push_back(pendingFree_[i]);
    }
    pendingFree_.clear();
}

// Counts the items it kills itself; the children of a killed sequence are not included.
int TweenManager::KillAll(const void* target, bool complete) {
    int killed = 0;
    {
        // Keeps the FreePending inside KillSlot from shrinking active_ during the loop, which
        // would shift the entries and make count too large.
        Busy busy(*this);
        const size_t count = active_.size();
        for (size_t i = 0; i < count; ++i) {
            const uint32_t index = active_[i];
            const Slot& s = At(index);
            if (!s.alive || s.parent != kNone || s.target != target) continue;
            KillSlot(index, complete);
            ++killed;
        }
    }
    FreePending();
    return killed;
}

// A linear scan. The alive and parent checks are needed because dead and nested entries stay in
// active_ until the next FreePending removes them.
bool TweenManager::IsTweening(const void* target) const {
    for (uint32_t index : active_) {
        const Slot& s = At(index);
        if (s.alive && s.parent == kNone && s.target == target) return true;
    }
    return false;
}

void TweenManager::Clear() {
    // MarkDead runs no callbacks and leaves active_ unchanged, so iterating directly is fine.
    // Called from a callback, Clear kills at once, but the slots are released later.
    for (uint32_t index : active_) MarkDead(index);
    FreePending();
}

}  // namespace sh
