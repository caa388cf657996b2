/*
 * Makes the wheel's decisions from what the caller passes in, such as times, random draws and
 * active power-ups, and keeps no state of its own. The slot number DrawSpinPiece returns is what
 * SpinTargetZ turns into a final angle, and PieceUnderPointer does the reverse, so both must agree
 * on slot order and direction. UsableLastDailySpin bounds a saved time before DailySpinDue and
 * RemainingMs count from it. The event builders share one tail for level and attempt.
 */
#include "game/fortunewheel/WheelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/fortunewheel/PickerWheelChance.h"

namespace sh::game::wheel {

const char* SpinSourceWord(SpinSources source) {
    switch (source) {
        case SpinSources::RV: return "RVSpin";
        case SpinSources::LevelComplete: return "LevelCompleteSpin";
        default: return "FreeSpin";
    }
}

std::optional<SpinSources> SpinSourceFromSaved(int value) {
    // The upper bound is the last enumerator, so a source added after LevelComplete has to move it
    // or its saved value is refused.
    if (value < 0 || value > static_cast<int>(SpinSources::LevelComplete)) return std::nullopt;
    return static_cast<SpinSources>(value);
}

// Other iterations pass through unchecked, even negative or too large ones;
// ResolveConfigurationIndex brings them into range.
int GetConfigurationIndex(int iteration, bool ownsNoAds) {
    if (iteration == 1 || iteration == 2) return ownsNoAds ? 2 : 1;
    return iteration;
}

int ResolveConfigurationIndex(int index, int count) {
    // With no layouts the 0 is only a placeholder, not a position that can be read.
    if (count <= 0) return 0;
    if (index >= count) {
        Log::Warning("Configuration index is ", index, ", but there are only ", count, " configurations assigned.");
        return count - 1;
    }
    return std::max(index, 0);
}

std::string AnalyticsName(int configurationIndex) {
    return "FortuneWheel_" + std::to_string(configurationIndex);
}

bool SuperSlotIsMagnet(bool magnetActive, bool timerActive, double coin) {
    if (timerActive && !magnetActive) return true;
    if (magnetActive && !timerActive) return false;
    return coin < 0.5;
}

int DrawSpinPiece(const std::vector<WheelPiece>& pieces, const std::vector<int>& nonZeroChancesIndices,
                  PickerWheelChance& chance, int spinNumber, int guaranteeOnSpin) {
    if (pieces.empty()) return 0;
    int k = chance.GetRandomPieceIndex(pieces);
    // When no slot has a chance the index list is empty and the first draw stands. The list must
    // hold positions in this same `pieces`.
    if (pieces[static_cast<size_t>(k)].Chance <= 0 && !nonZeroChancesIndices.empty())
        k = nonZeroChancesIndices[static_cast<size_t>(chance.Below(static_cast<int>(nonZeroChancesIndices.size())))];
    // Comes last so that the guarantee overrules both draws. The draws are made even on that spin.
    if (guaranteeOnSpin > 0 && spinNumber == guaranteeOnSpin) {
        const auto jackpot =
            std::find_if(pieces.begin(), pieces.end(), [](const WheelPiece& p) { return p.IsJackpot; });
        if (jackpot != pieces.end()) k = static_cast<int>(jackpot - pieces.begin());
    }
    return k;
}

// Example with k = 2, n = 8, turns = 5, u = 0.5: a slot is 45 degrees, the pad 16.875, and t runs
// from -73.125 to -106.875, here -90. The result is -1710, which is five clockwise turns less 90
// degrees, and PieceUnderPointer reads it back as slot 2.
float SpinTargetZ(int k, int n, int turns, double u) {
    const float pieceAngle = 360.0f / static_cast<float>(std::max(n, 1));
    const float pad = 0.75f * pieceAngle * 0.5f;
    const float c = -static_cast<float>(k) * pieceAngle;
    // Both ends keep their sign, as the remainder does.
    const float from = std::fmod(c + pad, 360.0f), to = std::fmod(c - pad, 360.0f);
    // For k from 0 to n - 1 neither end reaches -360, so the remainder wraps neither one and the
    // blend stays inside the slot.
    const float t = from + (to - from) * static_cast<float>(std::clamp(u, 0.0, 1.0));
    return -(t + 360.0f * static_cast<float>(turns));
}

int PieceUnderPointer(float discZ, int n) {
    if (n <= 0) return 0;
    const float pieceAngle = 360.0f / static_cast<float>(n);
    // Rounds to the nearest slot because slots are centred on multiples of the slot angle. The
    // remainder of a negative number is negative in C++, hence the added n below: -38 with 8 slots
    // gives -6, then 2.
    const int slots = static_cast<int>(std::lround(discZ / pieceAngle));
    return ((slots % n) + n) % n;
}

Vec2 PieceSize(int n, Vec2 pieceMinSize, Vec2 pieceMaxSize) {
    // The 2 and the 10 mirror kPiecesMin and the span up to kPiecesMax, so they must change
    // together. Seven slots give 0.5, halfway between the two sizes.
    const float f = 1.0f - std::clamp((static_cast<float>(n) - 2.0f) / 10.0f, 0.0f, 1.0f);
    return pieceMinSize + (pieceMaxSize - pieceMinSize) * f;
}

bool DailySpinDue(int64_t lastDailySpinMs, int64_t nowMs) {
    return nowMs - lastDailySpinMs >= kDayMs;
}

int64_t UsableLastDailySpin(int64_t savedMs, int64_t nowMs, bool& corrected) {
    corrected = savedMs > nowMs;
    return corrected ? nowMs : savedMs;
}

int64_t RemainingMs(int64_t lastDailySpinMs, int64_t nowMs) {
    // Reaches 0 at the same millisecond at which DailySpinDue becomes true.
    return std::max<int64_t>(0, lastDailySpinMs + kDayMs - nowMs);
}

std::string CountdownText(std::string_view nextSpinText, int64_t remainingMs) {
    // Part seconds are cut off, so the last second before the spin shows 00h:00m:00s. Hours are
    // not wrapped: a full day shows 24h:00m:00s.
    const int64_t total = std::max<int64_t>(0, remainingMs) / 1000;
    char clock[48];
    std::snprintf(clock, sizeof clock, "%02lldh:%02lldm:%02llds", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return std::string(nextSpinText) + "\n" + clock;
}

std::optional<int64_t> TicksTextToUnixMs(std::string_view text) {
    // Ticks of 0001-01-01T00:00:00Z to the Unix epoch.
    constexpr int64_t kEpochTicks = 621355968000000000LL;
    constexpr int64_t kMaxTicks = 3155378975999999999LL;  // the end of the year 9999
    if (text.empty() || text.size() > 19) return std::nullopt;
    int64_t ticks = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        // Tested before multiplying, so the running value never passes kMaxTicks and cannot
        // overflow.
        if (ticks > (kMaxTicks - (ch - '0')) / 10) return std::nullopt;
        ticks = ticks * 10 + (ch - '0');
    }
    // A millisecond is 10000 ticks; dates before 1970 come out negative.
    return (ticks - kEpochTicks) / 10000;
}

namespace {
std::string Tail(int level, int attempts) {
    return ":Level_" + std::to_string(level) + ":Attempt_" + std::to_string(attempts);
}
}  // namespace

std::string OpenedEvent(std::string_view name, int level, int attempts) {
    return std::string(name) + ":Opened" + Tail(level, attempts);
}

std::string ClosedEvent(std::string_view name, int level, int attempts) {
    return std::string(name) + ":Closed" + Tail(level, attempts);
}

// For example "FortuneWheel_1:RVSpin:Level_12:Attempt_3".
std::string SpinEvent(std::string_view name, SpinSources source, int level, int attempts) {
    return std::string(name) + ":" + SpinSourceWord(source) + Tail(level, attempts);
}

std::string PrizeEvent(std::string_view name, RewardType type, int amount, int level, int attempts) {
    return std::string(name) + ":Prize_" + RewardTypeName(type) + ":Amount_" + std::to_string(amount) +
           Tail(level, attempts);
}

}  // namespace sh::game::wheel
