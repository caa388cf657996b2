// Controller rumble through SDL. The library is taken from the running process rather than
// linked, so headless tools and tests carry no SDL dependency; the window build has it loaded
// and initialised already. Without it, or without a controller, nothing shakes.

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

namespace sh {

namespace {

struct SdlCalls {
    decltype(&SDL_WasInit) wasInit = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_NumJoysticks) numJoysticks = nullptr;
    decltype(&SDL_IsGameController) isGameController = nullptr;
    decltype(&SDL_GameControllerOpen) open = nullptr;
    decltype(&SDL_GameControllerRumble) rumble = nullptr;
    decltype(&SDL_GameControllerClose) close = nullptr;

    bool Load(void* lib) {
        auto get = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return get(wasInit, "SDL_WasInit") && get(initSubSystem, "SDL_InitSubSystem") &&
               get(numJoysticks, "SDL_NumJoysticks") && get(isGameController, "SDL_IsGameController") &&
               get(open, "SDL_GameControllerOpen") && get(rumble, "SDL_GameControllerRumble") &&
               get(close, "SDL_GameControllerClose");
    }
};

class ControllerRumble final : public RumbleDevice {
public:
    explicit ControllerRumble(const SdlCalls& sdl) : sdl_(sdl) {}
    ~ControllerRumble() override {
        if (controller_) sdl_.close(controller_);
    }

    void Rumble(float low, float high, uint32_t milliseconds) override {
        if (!controller_ && !OpenController()) return;
        auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
        if (sdl_.rumble(controller_, motor(low), motor(high), milliseconds) != 0) {
            // Unplugged or without motors: look again next time.
            sdl_.close(controller_);
            controller_ = nullptr;
        }
    }
    void Stop() override {
        if (controller_) sdl_.rumble(controller_, 0, 0, 0);
    }

private:
    bool OpenController() {
        for (int i = 0, n = sdl_.numJoysticks(); i < n; ++i) {
            if (!sdl_.isGameController(i)) continue;
            if ((controller_ = sdl_.open(i)) != nullptr) return true;
        }
        return false;
    }

    SdlCalls sdl_;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace

std::unique_ptr<RumbleDevice> CreateControllerRumbleDevice() {
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return nullptr;
    SdlCalls sdl;
    // The handle only pins a library the process already holds.
    const bool loaded = sdl.Load(lib);
    if (!loaded || sdl.wasInit(0) == 0) return nullptr;
    if (!sdl.wasInit(SDL_INIT_GAMECONTROLLER) && sdl.initSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info("Haptics: no controller support, vibration is recorded only");
        return nullptr;
    }
    return std::make_unique<ControllerRumble>(sdl);
}

}  // namespace sh
