#pragma once
// The clocks the local service reads, installed by the app: game time (scaled, stands still
// while an ad is open), real time (drives readiness, fill changes, ad durations) and UTC
// (subscription periods). A missing one falls back: game time 0, real time from the process's
// steady clock, UTC from sh::UtcClock.

#include <cstdint>
#include <functional>

namespace sh::service {

struct ServiceClocks {
    std::function<double()> gameTime;
    std::function<double()> realTime;
    std::function<int64_t()> utcMs;

    // Fills every missing clock with its fallback.
    ServiceClocks Completed() const;
};

}  // namespace sh::service
