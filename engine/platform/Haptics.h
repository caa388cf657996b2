#pragma once
// Vibration presets behind one global switch. Every preset played while enabled is recorded
// with the game time it was played at, so headless runs and the journal can see them; where a
// game controller with rumble is attached it also shakes briefly. With no device (servers,
// tests) recording is all that happens.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

namespace sh {

enum class HapticKind : int32_t {
    LightImpact = 0,
    MediumImpact = 1,
    HeavyImpact = 2,
    Success = 3,
    Failure = 4
};

// "LightImpact", "MediumImpact", ...
std::string_view HapticKindName(HapticKind kind);

struct HapticRecord {
    HapticKind kind = HapticKind::LightImpact;
    double time = 0;  // game time in seconds
};

// Something that can shake: a controller's rumble motors.
class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    // Strengths 0..1 for the low- and high-frequency motors.
    virtual void Rumble(float low, float high, uint32_t milliseconds) = 0;
    virtual void Stop() = 0;
};

class Haptics {
public:
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Ignored while disabled.
    static void Play(HapticKind kind);
    static void Stop();

    // The newest records, oldest first (the oldest are dropped past kRecordCapacity).
    static constexpr size_t kRecordCapacity = 1024;
    static const std::deque<HapticRecord>& Played();
    static void ClearPlayed();

    // Told of every preset played (the app writes journal lines from it).
    using Listener = std::function<void(const HapticRecord&)>;
    static void SetListener(Listener listener);
    // Where record times come from; by default the current world's game time.
    using TimeSource = std::function<double()>;
    static void SetTimeSource(TimeSource source);
    // Replaces the rumble device; null means none. By default a controller is looked for on
    // first use.
    static void SetDevice(std::unique_ptr<RumbleDevice> device);

    // Back to enabled, no records, no listener, default time source and device; for tests.
    static void Reset();
};

// A device over the game controllers of the SDL library, when the running process has that
// library loaded and initialised; null otherwise.
std::unique_ptr<RumbleDevice> CreateControllerRumbleDevice();

}  // namespace sh
