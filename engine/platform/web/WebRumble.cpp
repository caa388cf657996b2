// Haptics in the browser: the phone's vibration motor through navigator.vibrate, where the
// browser offers it (it ignores calls before the first touch). Elsewhere nothing shakes.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>

#include "engine/platform/Haptics.h"

namespace sh {

namespace {

class WebVibration final : public RumbleDevice {
public:
    void Rumble(float low, float high, uint32_t milliseconds) override {
        // The motor has one speed: a weak pulse is made shorter instead.
        const float strength = std::clamp(std::max(low, high), 0.0f, 1.0f);
        const int ms = static_cast<int>(std::min<uint32_t>(milliseconds, 1000) * (0.4f + 0.6f * strength));
        if (ms > 0) Vibrate(ms);
    }
    void Stop() override { Vibrate(0); }

private:
    static void Vibrate(int milliseconds) {
        EM_ASM({
            if (navigator.vibrate) navigator.vibrate($0);
        }, milliseconds);
    }
};

}  // namespace

std::unique_ptr<RumbleDevice> CreateControllerRumbleDevice() {
    return std::make_unique<WebVibration>();
}

}  // namespace sh
