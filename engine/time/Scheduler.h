#pragma once
// Named delayed and repeating calls per owner, on game time (they freeze at time scale 0).
//
// Order: Update() runs due calls by due time; equal due times run in the order they were first
// scheduled. A call scheduled while Update() runs (by another call) runs at the earliest in the
// next Update(), so a call that keeps re-scheduling itself with delay 0 cannot stall a frame.
//
// Repeating calls are due at firstDelay + k * period exactly (no drift from frame lengths). When
// one frame spans several periods, the call catches up: it runs once for every period that fell
// due, in due order with the other calls, so "once a second" counters stay right after a stall.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/time/OwnerId.h"

namespace sh {

class Clock;

class Scheduler {
public:
    using Fn = std::function<void()>;

    // Calls are scheduled relative to clock.Time() and run on Update().
    explicit Scheduler(const Clock& clock);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(OwnerId owner, std::string_view name, double delay, Fn fn);
    // period <= 0 is refused with a warning and the call runs once, after firstDelay.
    void InvokeRepeating(OwnerId owner, std::string_view name, double firstDelay, double period, Fn fn);
    void CancelInvoke(OwnerId owner, std::string_view name);
    void CancelInvoke(OwnerId owner);
    bool IsInvoking(OwnerId owner, std::string_view name) const;
    bool IsInvoking(OwnerId owner) const;

    // Runs the calls due at clock.Time().
    void Update();
    // Runs the calls due at `now` (a game time on the same clock).
    void Update(double now);

    // Pending calls (cancelled ones excluded).
    size_t Count() const { return live_; }
    void Clear();

private:
    struct Call {
        OwnerId owner = 0;
        std::string name;
        Fn fn;
        double base = 0;     // due time of the first run
        double period = 0;   // 0: runs once
        uint64_t runs = 0;   // runs done so far
        uint64_t order = 0;  // scheduling order, for ties
        uint32_t generation = 0;
        bool live = false;
    };
    struct Due {
        double time;
        uint64_t order;
        uint32_t slot;
        uint32_t generation;
    };
    static bool Later(const Due& a, const Due& b);

    void Schedule(OwnerId owner, std::string_view name, double delay, double period, Fn fn);
    void Cancel(uint32_t slot);
    void Push(uint32_t slot);
    void DropOwnerSlot(OwnerId owner, uint32_t slot);

    const Clock& clock_;
    std::vector<Call> calls_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Due> heap_;
    std::unordered_map<OwnerId, std::vector<uint32_t>> byOwner_;
    uint64_t nextOrder_ = 0;
    size_t live_ = 0;
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    uint32_t runningSlot_ = kNoSlot;
    bool updating_ = false;
};

}  // namespace sh
