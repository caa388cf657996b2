/*
 * Runs delayed and repeating calls on game time. Each call lives in a reusable slot of calls_;
 * heap_ orders the due times and byOwner_ lists the slots of each owner. Cancelling leaves the
 * heap alone and bumps the slot's generation, so Update() recognises the old entry as stale when
 * it pops it. Callbacks may schedule, cancel or clear while Update() runs, which is why the
 * running function is moved out of its slot and the slot stays reserved through runningSlot_ until
 * it returns.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"

namespace sh {

namespace {
// Frame deltas summed in floating point land a hair short of round figures: a call due at 1.0 s
// should run in the frame whose clock reads 0.99999999999.
constexpr double kDueTolerance = 1e-7;
}  // namespace

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {}

// The standard heap functions keep the largest element in front, so comparing by "later" puts the
// earliest call there. With equal times the lower order wins: of orders 3 and 5, both due at 2.0,
// order 3 runs first.
bool Scheduler::Later(const Due& a, const Due& b) {
    if (a.time != b.time) return a.time > b.time;
    return a.order > b.order;
}

void Scheduler::Invoke(OwnerId owner, std::string_view name, double delay, Fn fn) {
    Schedule(owner, name, delay, 0, std::move(fn));
}

void Scheduler::InvokeRepeating(OwnerId owner, std::string_view name, double firstDelay, double period,
                                Fn fn) {
    // Written as a negation so that NaN is refused too. Period 0 is the mark of a one-shot call.
    if (!(period > 0) || !std::isfinite(period)) {
        Log::Warning("Scheduler: repeating call \"", name, "\" has period ", period, "; it runs once");
        period = 0;
    }
    Schedule(owner, name, firstDelay, period, std::move(fn));
}

void Scheduler::Schedule(OwnerId owner, std::string_view name, double delay, double period, Fn fn) {
    if (!fn) {
        Log::Warning("Scheduler: call \"", name, "\" has no function; ignored");
        return;
    }
    // A negative delay silently becomes 0; only NaN and infinity are worth a warning. An unordered
    // NaN time would break the heap.
    if (!std::isfinite(delay) || delay < 0) {
        if (!std::isfinite(delay))
            Log::Warning("Scheduler: call \"", name, "\" has delay ", delay, "; using 0");
        delay = 0;
    }
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    // Take this reference only after emplace_back, which may move the whole vector.
    Call& c = calls_[slot];
    c.owner = owner;
    c.name.assign(name);
    c.fn = std::move(fn);
    c.base = clock_.Time() + delay;
    c.period = period;
    c.runs = 0;
    c.order = nextOrder_++;
    c.live = true;
    ++live_;
    byOwner_[owner].push_back(slot);
    Push(slot);
}

void Scheduler::Push(uint32_t slot) {
    const Call& c = calls_[slot];
    // Multiplying instead of summing periods keeps long runs exact.
    heap_.push_back({c.base + static_cast<double>(c.runs) * c.period, c.order, slot, c.generation});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void Scheduler::Cancel(uint32_t slot) {
    Call& c = calls_[slot];
    // Makes a second cancel harmless: the slot must not enter freeSlots_ twice, or two calls would
    // share it.
    if (!c.live) return;
    c.live = false;
    ++c.generation;  // the heap entries of this call are now stale
    --live_;
    // The running call's slot (and its name, for the log) stays reserved until it returns.
    if (slot == runningSlot_) return;
    c.fn = nullptr;
    freeSlots_.push_back(slot);
}

// Removes the owner's entry with its last slot; IsInvoking(owner) relies on no empty list being
// left behind.
void Scheduler::DropOwnerSlot(OwnerId owner, uint32_t slot) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    auto& slots = it->second;
    slots.erase(std::remove(slots.begin(), slots.end(), slot), slots.end());
    if (slots.empty()) byOwner_.erase(it);
}

void Scheduler::CancelInvoke(OwnerId owner, std::string_view name) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    auto& slots = it->second;
    // Compacts the list in place while walking it. This works because Cancel() does not touch
    // byOwner_.
    auto keep = slots.begin();
    for (uint32_t slot : slots) {
        if (calls_[slot].name == name)
            Cancel(slot);
        else
            *keep++ = slot;
    }
    slots.erase(keep, slots.end());
    if (slots.empty()) byOwner_.erase(it);
}

void Scheduler::CancelInvoke(OwnerId owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    for (uint32_t slot : it->second) Cancel(slot);
    byOwner_.erase(it);
}

bool Scheduler::IsInvoking(OwnerId owner, std::string_view name) const {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return false;
    for (uint32_t slot : it->second)
        if (calls_[slot].name == name) return true;
    return false;
}

bool Scheduler::IsInvoking(OwnerId owner) const {
    return byOwner_.count(owner) != 0;
}

void Scheduler::Update() {
    Update(clock_.Time());
}

void Scheduler::Update(double now) {
    // A nested run would overwrite runningSlot_ and free slots the outer loop still uses.
    if (updating_) {
        Log::Warning("Scheduler: Update called from inside a scheduled call; ignored");
        return;
    }
    updating_ = true;
    // Orders from here on belong to calls made by callbacks during this update. They are set aside
    // and put back after the loop, so they wait for the next Update().
    const uint64_t scheduledBefore = nextOrder_;
    std::vector<Due> deferred;
    while (!heap_.empty() && heap_.front().time <= now + kDueTolerance) {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        const Due due = heap_.back();
        heap_.pop_back();
        Call& c = calls_[due.slot];
        if (!c.live || c.generation != due.generation) continue;
        if (c.order >= scheduledBefore) {
            deferred.push_back(due);
            continue;
        }
        // Calling c.fn in place would be unsound: fn may schedule another call, and growing calls_
        // would move the function while it runs. For the same reason c must not be used after
        // fn().
        Fn fn = std::move(c.fn);
        const OwnerId owner = c.owner;
        const bool repeating = c.period > 0;
        ++c.runs;
        runningSlot_ = due.slot;
        if (!repeating) {
            // A one-shot call is no longer pending while it runs.
            Cancel(due.slot);
            DropOwnerSlot(owner, due.slot);
        }
        // An exception ends only this call. The loop goes on, updating_ is still reset, and a
        // repeating call stays scheduled.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("Scheduler: call \"", calls_[due.slot].name, "\" threw: ", e.what());
        } catch (...) {
            Log::Error("Scheduler: call \"", calls_[due.slot].name, "\" threw");
        }
        runningSlot_ = kNoSlot;
        Call& after = calls_[due.slot];  // calls_ may have grown during fn
        // True only for a repeating call that was not cancelled during its own run. Its next entry
        // may already be due: with base 1, period 1 and now 3.2 it runs for 1, 2 and 3, then waits
        // for 4.
        if (after.live && after.generation == due.generation) {
            after.fn = std::move(fn);
            Push(due.slot);
        } else {
            freeSlots_.push_back(due.slot);
        }
    }
    for (const Due& d : deferred) {
        heap_.push_back(d);
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }
    updating_ = false;
}

void Scheduler::Clear() {
    if (updating_) {
        // Called from inside a call: the running loop still reads calls_, so only cancel.
        for (uint32_t slot = 0; slot < calls_.size(); ++slot) Cancel(slot);
        byOwner_.clear();
        return;
    }
    // The heap has to go together with the slots: new slots start at generation 0 again and could
    // match old entries.
    calls_.clear();
    freeSlots_.clear();
    heap_.clear();
    byOwner_.clear();
    live_ = 0;
}

}  // namespace sh
