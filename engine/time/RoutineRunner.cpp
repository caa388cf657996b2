/*
 * Keeps a record for each started routine and resumes it when its wait is over. Start runs a
 * routine to its first suspension, where BeginWait stamps the clock, frame and end-of-frame
 * counts; Tick later tests those stamps, and EndOfFrame handles its own kind of wait. Routine code
 * can call back into the runner at any of these points, so finishing only marks a record and
 * destroys its frames, while the record itself goes when the outermost Guard ends. The clock is
 * only read here and must be advanced elsewhere.
 */
#include "engine/time/RoutineRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/RoutineState.h"

namespace sh {

using routine_detail::State;
using routine_detail::WaitKind;

namespace {
// Frame deltas summed in floating point land a hair short of round figures.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

// Records are only dropped once no pass or call of the runner is on the stack, so a reference
// to one stays good while a routine's code (or a destructor in its frame) calls back in.
class RoutineRunner::Guard {
public:
    explicit Guard(RoutineRunner& r) : r_(r) { ++r_.passDepth_; }
    ~Guard() {
        // A Stop called from a routine that Tick is running only lowers the depth; the outermost
        // guard does the compacting.
        if (--r_.passDepth_ == 0) r_.Compact();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    RoutineRunner& r_;
};

RoutineRunner::RoutineRunner(const Clock& clock) : clock_(clock) {}

RoutineRunner::~RoutineRunner() {
    // Frames are destroyed while the members still exist, because destructors in them may call the
    // runner.
    StopAll();
}

RoutineHandle RoutineRunner::Start(OwnerId owner, Routine routine) {
    if (!routine.Valid()) {
        Log::Warning("RoutineRunner: Start with an empty routine; ignored");
        return {};
    }
    Guard guard(*this);
    auto state = std::make_unique<State>();
    State& s = *state;
    s.runner = this;
    s.id = nextId_++;
    s.owner = owner;
    // The runner owns the frames from here on; Finish destroys them.
    s.root = routine.Release();
    s.root.promise().state = &s;
    s.current = s.root;
    // Stored before it first runs, so that the routine's own code can already find it by id.
    // Appending in id order also keeps the vector sorted for Find.
    routines_.push_back(std::move(state));
    Resume(s);
    return {s.id};
}

// Binary search by id. It relies on ids being handed out in ascending order and on Compact keeping
// the order of the records that stay.
State* RoutineRunner::Find(uint64_t id) const {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const std::unique_ptr<State>& s, uint64_t v) { return s->id < v; });
    if (it == routines_.end() || (*it)->id != id) return nullptr;
    return it->get();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    const State* s = Find(handle.id);
    return s && !s->finished && !s->stopRequested;
}

size_t RoutineRunner::Count() const {
    return static_cast<size_t>(std::count_if(
        routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished && !s->stopRequested; }));
}

void RoutineRunner::Stop(RoutineHandle handle) {
    Guard guard(*this);
    State* s = Find(handle.id);
    if (!s || s->finished) return;
    if (s->executing)
        s->stopRequested = true;  // its frames are on the stack; Resume ends it when it yields
    else
        Finish(*s);
}

void RoutineRunner::StopAll(OwnerId owner) {
    Guard guard(*this);
    // Index loop: destroying a frame may start or stop other routines.
    for (size_t i = 0; i < routines_.size(); ++i) {
        State& s = *routines_[i];
        if (s.owner != owner || s.finished) continue;
        if (s.executing)
            s.stopRequested = true;
        else
            Finish(s);
    }
}

void RoutineRunner::StopAll() {
    Guard guard(*this);
    for (size_t i = 0; i < routines_.size(); ++i) {
        State& s = *routines_[i];
        if (s.finished) continue;
        if (s.executing)
            s.stopRequested = true;
        else
            Finish(s);
    }
}

void RoutineRunner::BeginWait(State& s) {
    s.waitFrame = clock_.FrameCount();
    s.waitEndOfFrame = endOfFrameCount_;
    s.waitStart = s.wait.kind == WaitKind::RealTime ? clock_.RealTime() : clock_.Time();
}

bool RoutineRunner::WaitOver(State& s) {
    switch (s.wait.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::GameTime:
            // A wait of 1 second begun at 2.0 is over once the time reaches about 2.9999999.
            return clock_.Time() + kTimeTolerance >= s.waitStart + s.wait.seconds;
        case WaitKind::RealTime:
            return clock_.RealTime() + kTimeTolerance >= s.waitStart + s.wait.seconds;
        case WaitKind::Frames:
            // A wait of 2 frames begun in frame 10 ends in frame 12.
            return clock_.FrameCount() >= s.waitFrame + static_cast<uint64_t>(s.wait.frames);
        case WaitKind::EndOfFrame:
            return false;  // only EndOfFrame() resumes these
        case WaitKind::Until:
            // With an empty predicate this wait does not end by itself, whereas a While wait ends
            // at its first check.
            return s.wait.predicate && s.wait.predicate();
        case WaitKind::While:
            return !s.wait.predicate || !s.wait.predicate();
        case WaitKind::Routine:
            // An id with no record counts as ended, so waiting on a finished routine or an empty
            // handle ends at the next check.
            return !IsRunning({s.wait.routine});
    }
    return true;
}

void RoutineRunner::Resume(State& s) {
    s.executing = true;
    // Returns when the innermost frame waits or the chain ends. Exceptions from the routine's body
    // are already stored in the state by then.
    s.current.resume();
    s.executing = false;
    if (s.failed) Log::Error("Routine ", s.id, " (owner ", s.owner, ") threw and was stopped: ", s.error);
    if (s.failed || s.done || s.stopRequested) Finish(s);
}

// Marks the record and clears its handles before destroying the frames, so a destructor that calls
// Stop on the same routine returns early instead of destroying them twice.
void RoutineRunner::Finish(State& s) {
    if (s.finished) return;
    s.finished = true;
    s.stopRequested = false;
    s.wait.predicate = nullptr;
    // Destroying the root frame destroys the nested routines it holds too.
    Routine::Handle root = std::exchange(s.root, {});
    s.current = {};
    if (root) root.destroy();
}

void RoutineRunner::Tick() {
    Guard guard(*this);
    const uint64_t frame = clock_.FrameCount();
    const size_t count = routines_.size();  // routines started during the pass wait for the next
    for (size_t i = 0; i < count; ++i) {
        State& s = *routines_[i];
        // A wait begun in this frame is not tested yet: one stamped in frame 7 is first looked at
        // in frame 8, even if its condition already holds.
        if (s.finished || s.executing || s.wait.kind == WaitKind::EndOfFrame || s.waitFrame >= frame)
            continue;
        bool over;
        try {
            over = WaitOver(s);
        } catch (const std::exception& e) {
            Log::Error("Routine ", s.id, " (owner ", s.owner,
                       "): wait condition threw and was stopped: ", e.what());
            Finish(s);
            continue;
        } catch (...) {
            Log::Error("Routine ", s.id, " (owner ", s.owner, "): wait condition threw and was stopped");
            Finish(s);
            continue;
        }
        if (over) Resume(s);
    }
}

void RoutineRunner::EndOfFrame() {
    Guard guard(*this);
    // Raised before the loop, so a wait begun during pass 5 is stamped 5 and skipped until pass 6,
    // while one begun earlier in the frame is stamped 4 and resumes now.
    const uint64_t pass = ++endOfFrameCount_;
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        State& s = *routines_[i];
        if (s.finished || s.executing || s.wait.kind != WaitKind::EndOfFrame || s.waitEndOfFrame >= pass)
            continue;
        Resume(s);
    }
}

void RoutineRunner::Compact() {
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->finished; }),
        routines_.end());
}

}  // namespace sh
