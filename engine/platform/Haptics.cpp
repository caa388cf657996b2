/*
 * Plays rumble presets and keeps a bounded log of them in one process-wide state built on first
 * use. Play records first, then shakes the device if there is one, then tells the listener. The
 * device is looked for by the first accepted Play, unless SetDevice has already settled the
 * matter.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/World.h"

namespace sh {

namespace {

struct Preset {
    float low, high;
    uint32_t milliseconds;
};

// Indexed by HapticKind.
constexpr Preset kPresets[] = {
    {0.15f, 0.35f, 20}, {0.35f, 0.55f, 35}, {0.75f, 0.9f, 55}, {0.3f, 0.7f, 90}, {0.8f, 0.4f, 140},
};
// Both tables follow the order of HapticKind, so a new kind needs an entry in each. Play drops a
// kind past the end of kPresets.
constexpr std::string_view kNames[] = {"LightImpact", "MediumImpact", "HeavyImpact", "Success", "Failure"};

struct State {
    bool enabled = true;
    std::deque<HapticRecord> played;
    Haptics::Listener listener;
    Haptics::TimeSource timeSource;
    std::unique_ptr<RumbleDevice> device;
    bool deviceLookedFor = false;
};

State& S() {
    static State state;
    return state;
}

double Now() {
    if (S().timeSource) return S().timeSource();
    return World::HasCurrent() ? World::Current().clock().Time() : 0.0;
}

RumbleDevice* Device() {
    State& s = S();
    if (!s.deviceLookedFor) {
        // Set even when no device turns up, so a null result is kept and the search is not
        // repeated until after Reset.
        s.deviceLookedFor = true;
        s.device = CreateControllerRumbleDevice();
    }
    return s.device.get();
}

}  // namespace

std::string_view HapticKindName(HapticKind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < std::size(kNames) ? kNames[i] : std::string_view("Unknown");
}

void Haptics::SetEnabled(bool enabled) {
    S().enabled = enabled;
    if (!enabled) Stop();
}

bool Haptics::IsEnabled() {
    return S().enabled;
}

void Haptics::Play(HapticKind kind) {
    State& s = S();
    // A negative kind becomes a huge index in this cast, so the one comparison below rejects both
    // ends.
    const auto index = static_cast<size_t>(kind);
    if (!s.enabled || index >= std::size(kPresets)) return;
    const HapticRecord record{kind, Now()};
    s.played.push_back(record);
    if (s.played.size() > kRecordCapacity) s.played.pop_front();
    if (RumbleDevice* device = Device()) {
        const Preset& p = kPresets[index];
        device->Rumble(p.low, p.high, p.milliseconds);
    }
    if (s.listener) s.listener(record);
}

void Haptics::Stop() {
    // Uses the stored device and not Device(), so stopping never starts a search for a controller.
    if (S().device) S().device->Stop();
}

const std::deque<HapticRecord>& Haptics::Played() {
    return S().played;
}
void Haptics::ClearPlayed() {
    S().played.clear();
}
void Haptics::SetListener(Listener listener) {
    S().listener = std::move(listener);
}
void Haptics::SetTimeSource(TimeSource source) {
    S().timeSource = std::move(source);
}

void Haptics::SetDevice(std::unique_ptr<RumbleDevice> device) {
    S().device = std::move(device);
    S().deviceLookedFor = true;
}

void Haptics::Reset() {
    State& s = S();
    s.enabled = true;
    s.played.clear();
    s.listener = nullptr;
    s.timeSource = nullptr;
    s.device.reset();
    s.deviceLookedFor = false;
}

}  // namespace sh
