/*
 * Gives the current UTC time in milliseconds, from the system clock or from an injected one, and
 * converts such times to and from ISO 8601 text. The injected clock is one process-wide state, so
 * Inject() and Reset() affect every reader at once. Parsing and formatting do not read that state;
 * they share a pair of day-count conversions that are inverses of each other.
 */
#include "engine/time/UtcClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace sh {

namespace {
struct ClockState {
    bool injected = false;
    int64_t baseMs = 0;
    // Kept as a fraction apart from baseMs, so rounding happens only on reading: three steps of
    // 16.667 ms give 50, not 3 * 17 = 51.
    double advancedMs = 0;
};
ClockState& State() {
    static ClockState s;
    return s;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. January 1970 becomes month 10 of
    // 1969: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    // Division truncates toward zero, so negative values are shifted first to round down; doe then
    // stays within 0..146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}
}  // namespace

int64_t UtcClock::NowMs() {
    const ClockState& s = State();
    if (s.injected) return s.baseMs + static_cast<int64_t>(std::llround(s.advancedMs));
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void UtcClock::Inject(int64_t startMs) {
    ClockState& s = State();
    s.injected = true;
    s.baseMs = startMs;
    s.advancedMs = 0;
}

void UtcClock::Advance(double seconds) {
    ClockState& s = State();
    // Ignored on the system clock. Zero, negative and NaN steps are dropped, so the injected time
    // cannot run backwards here.
    if (s.injected && seconds > 0) s.advancedMs += seconds * 1000.0;
}

void UtcClock::Reset() { State() = ClockState{}; }

bool UtcClock::IsInjected() { return State().injected; }

std::optional<int64_t> UtcClock::ParseIso8601(std::string_view text) {
    int y, mo, d, h, mi;
    double sec;
    char z = 0;
    int used = 0;
    std::string s(text);
    int n = std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf%c%n", &y, &mo, &d, &h, &mi, &sec, &z, &used);
    // %n does not add to the count, so 7 means all fields were read; comparing used with the size
    // refuses trailing text.
    if (n != 7 || z != 'Z' || static_cast<size_t>(used) != s.size()) return std::nullopt;
    // A date that does not exist (30 February, 31 April) is refused, not rolled over.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12) return std::nullopt;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int monthDays = kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
    if (d < 1 || d > monthDays || h < 0 || h > 23 || mi < 0 || mi > 59 || !(sec >= 0 && sec < 60))
        return std::nullopt;
    int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    double ms = ((static_cast<double>(days) * 24 + h) * 60 + mi) * 60000.0 + sec * 1000.0;
    return static_cast<int64_t>(std::llround(ms));
}

std::string UtcClock::FormatIso8601(int64_t ms) {
    // Rounds down for times before 1970 so that rem is never negative: -1 gives day -1 and rem
    // 86399999, which is 1969-12-31T23:59:59.999Z.
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rem = ms - days * 86400000;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(y), m, d,
                  static_cast<long long>(rem / 3600000), static_cast<long long>(rem / 60000 % 60),
                  static_cast<long long>(rem / 1000 % 60), static_cast<long long>(rem % 1000));
    return buf;
}

}  // namespace sh
