#pragma once
// The wall clock in UTC, injectable: the game and the service read "now" from here so
// tests and the command line (--clock-start) can cross days and 24-hour windows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sh {

class UtcClock {
public:
    // Milliseconds since the Unix epoch, UTC.
    static int64_t NowMs();
    static double NowSeconds() { return static_cast<double>(NowMs()) / 1000.0; }

    // Pins the clock to `startMs`; from then on it advances only through Advance()
    // (the app loop feeds it real frame time), so runs are reproducible.
    static void Inject(int64_t startMs);
    static void Advance(double seconds);
    // Back to the system clock.
    static void Reset();
    static bool IsInjected();

    // "2027-01-01T09:00:00Z" (optionally with fractional seconds) -> ms since epoch.
    static std::optional<int64_t> ParseIso8601(std::string_view text);
    // ms since epoch -> "2027-01-01T09:00:00.000Z".
    static std::string FormatIso8601(int64_t ms);
};

}  // namespace sh
