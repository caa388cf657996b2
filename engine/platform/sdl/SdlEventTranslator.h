#pragma once
// SDL events to engine events. Includes SDL: for SdlWindow.cpp and its tests only.

#include <SDL2/SDL.h>

#include "engine/platform/sdl/PlatformEvent.h"

namespace sh {

// Window size in window coordinates (the unit of SDL's mouse positions).
struct EventSpace {
    int windowWidth = 0;
    int windowHeight = 0;
    float designAspect = 0;
};

// False for events the engine does not take (and for mouse events SDL makes up from touches).
bool TranslateSdlEvent(const SDL_Event& event, const EventSpace& space, PlatformEvent& out);

}  // namespace sh
