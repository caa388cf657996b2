#pragma once
// The fortune wheel's decisions as plain code: which layout a player sees, which slot a
// spin wins, where the disc must stop to show it, when the daily spin is back, and the texts
// and events the wheel shows and sends.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "game/fortunewheel/WheelConfiguration.h"

namespace sh::game {

class PickerWheelChance;

// Where the waiting spin came from.
enum class SpinSources : int { Daily = 0, RV = 1, LevelComplete = 2 };

namespace wheel {

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

// "FreeSpin", "RVSpin", "LevelCompleteSpin".
const char* SpinSourceWord(SpinSources source);
// A saved source word back; nullopt for a value outside the list.
std::optional<SpinSources> SpinSourceFromSaved(int value);

// The layout for the test setting `FortuneWheelIteration`: the iteration itself, except that
// 1 and 2 are a pair: 2 for players without ads (ad removal or VIP), else 1.
int GetConfigurationIndex(int iteration, bool ownsNoAds);
// `index` as a usable position among `count` layouts: past the end the last one (logged),
// negative the first.
int ResolveConfigurationIndex(int index, int count);
// "FortuneWheel_" + index.
std::string AnalyticsName(int configurationIndex);

// Whether a SuperMagnetOrTimerPowerUp slot becomes the super magnet: yes when only the timer
// power-up is active, no when only the magnet is, else the coin (a uniform draw in [0, 1)).
bool SuperSlotIsMagnet(bool magnetActive, bool timerActive, double coin);

// The slot a spin wins: the weighted draw; a slot without chance is replaced by a uniform
// pick among those with one; on spin number `guaranteeOnSpin` (counting from 1; 0 = never)
// the first jackpot slot, when the layout has one.
int DrawSpinPiece(const std::vector<WheelPiece>& pieces, const std::vector<int>& nonZeroChancesIndices,
                  PickerWheelChance& chance, int spinNumber, int guaranteeOnSpin);

// The disc's final Z angle (degrees; negative turns clockwise) for slot `k` of `n`: several
// whole clockwise turns (`turns`) ending with slot k under the pointer, off its centre by
// up to 0.75 of half a slot as `u` in [0, 1] goes from one side to the other.
float SpinTargetZ(int k, int n, int turns, double u);
// The slot under the pointer for a disc turned to `discZ` (slot i is drawn i slots clockwise
// from the top).
int PieceUnderPointer(float discZ, int n);

// Size of a slot's frame: the largest for 2 slots, the smallest for 12.
Vec2 PieceSize(int n, Vec2 pieceMinSize, Vec2 pieceMaxSize);

// Whether the daily spin is back: a whole day since the last daily spin.
bool DailySpinDue(int64_t lastDailySpinMs, int64_t nowMs);
// What to count the day from: the saved time, or `now` when the saved time lies in the
// future (the clock was set back, or the value is corrupt), so the wait is never more than
// a day. `corrected` says which.
int64_t UsableLastDailySpin(int64_t savedMs, int64_t nowMs, bool& corrected);
// Milliseconds until the daily spin is back, at least 0.
int64_t RemainingMs(int64_t lastDailySpinMs, int64_t nowMs);
// `nextSpinText` + "\n" + "07h:05m:09s" (whole hours, minutes and seconds).
std::string CountdownText(std::string_view nextSpinText, int64_t remainingMs);

// An earlier build kept the last daily spin as tick-count text (100 ns steps since the year
// 1, UTC); its ms since the Unix epoch, nullopt when the text is not such a number.
std::optional<int64_t> TicksTextToUnixMs(std::string_view text);

// Design events ({name} is AnalyticsName, {n} the visual level number, {a} the attempts).
std::string OpenedEvent(std::string_view name, int level, int attempts);    // "{name}:Opened:Level_{n}:Attempt_{a}"
std::string ClosedEvent(std::string_view name, int level, int attempts);    // "{name}:Closed:..."
std::string SpinEvent(std::string_view name, SpinSources source, int level, int attempts);  // "{name}:FreeSpin:..."
// "{name}:Prize_{type}:Amount_{amount}:Level_{n}:Attempt_{a}".
std::string PrizeEvent(std::string_view name, RewardType type, int amount, int level, int attempts);

}  // namespace wheel
}  // namespace sh::game
