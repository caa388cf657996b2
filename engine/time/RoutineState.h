#pragma once
// Internal: the runner's record of one started routine, shared with the coroutine frames of the
// routine and of the routines nested in it. Not part of the public API.

#include <string>

#include "engine/time/OwnerId.h"
#include "engine/time/Routine.h"

namespace sh {
class RoutineRunner;
}

namespace sh::routine_detail {

struct State {
    RoutineRunner* runner = nullptr;
    uint64_t id = 0;
    OwnerId owner = 0;
    Routine::Handle root;
    Routine::Handle current;  // the innermost frame, the one to resume
    Wait wait;
    double waitStart = 0;    // game or real time when the wait began
    uint64_t waitFrame = 0;  // frame count when the wait began
    uint64_t waitEndOfFrame = 0;
    bool executing = false;
    bool stopRequested = false;
    bool done = false;
    bool failed = false;
    bool finished = false;  // frames destroyed; only the record is left until compaction
    std::string error;
};

}  // namespace sh::routine_detail
