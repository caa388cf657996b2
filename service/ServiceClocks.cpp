/*
 * Copies the clock set and fills each empty function, leaving the original unchanged.
 */
#include "service/ServiceClocks.h"

#include <chrono>

#include "engine/time/UtcClock.h"

namespace sh::service {

ServiceClocks ServiceClocks::Completed() const {
    ServiceClocks c = *this;
    if (!c.gameTime) c.gameTime = [] { return 0.0; };
    if (!c.realTime) {
        // Captured by value, so seconds count from this call, not from process start.
        const auto start = std::chrono::steady_clock::now();
        c.realTime = [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
    if (!c.utcMs) c.utcMs = [] { return UtcClock::NowMs(); };
    return c;
}

}  // namespace sh::service
