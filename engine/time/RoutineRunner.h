#pragma once
// Runs routines (Routine.h) for their owners. The loop calls Tick() once per frame after the
// scheduler and EndOfFrame() after rendering. Routines resume in start order.
//
// Stop() destroys a routine's frames (locals are destructed, nested routines included); a routine
// that stops itself, or is stopped while it runs, ends at its next wait. A routine that throws is
// logged and stopped; the others go on.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/time/OwnerId.h"
#include "engine/time/Routine.h"

namespace sh {

class Clock;
namespace routine_detail {
struct State;
}

class RoutineRunner {
public:
    explicit RoutineRunner(const Clock& clock);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs `routine` at once up to its first wait. The handle is not running if it already ended.
    RoutineHandle Start(OwnerId owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(OwnerId owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    // Routines still running.
    size_t Count() const;

    // Resumes the routines whose wait is over (waits begun in an earlier frame only).
    void Tick();
    // Resumes the routines waiting for the end of the frame.
    void EndOfFrame();

    const Clock& GetClock() const { return clock_; }

private:
    friend struct routine_detail::WaitAwaiter;
    class Guard;
    void BeginWait(routine_detail::State& state);
    bool WaitOver(routine_detail::State& state);
    void Resume(routine_detail::State& state);
    void Finish(routine_detail::State& state);
    routine_detail::State* Find(uint64_t id) const;
    void Compact();

    const Clock& clock_;
    std::vector<std::unique_ptr<routine_detail::State>> routines_;  // in start order (ids ascending)
    uint64_t nextId_ = 1;
    uint64_t endOfFrameCount_ = 0;
    int passDepth_ = 0;
};

}  // namespace sh
