#pragma once
// A list of listeners for one service event (the engine's Signal).

#include "engine/core/Signal.h"

namespace sh::game {

using sh::ListenerId;
template <typename... Args>
using ServiceSignal = Signal<Args...>;

}  // namespace sh::game
