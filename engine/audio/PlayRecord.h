#pragma once
// One line of what the audio engine played, for tests and the event journal.

#include <string>

namespace sh {

enum class PlayKind { Effect, Music };

struct PlayRecord {
    std::string clip;
    PlayKind kind = PlayKind::Effect;
    float volume = 1.0f;  // as requested, before master volume and mute
    float pitch = 1.0f;
    double time = 0.0;    // the engine's clock (game time) when it started
    bool audible = true;  // false when muted, at zero master volume, or music switched off
};

inline const char* ToString(PlayKind kind) {
    return kind == PlayKind::Music ? "music" : "effect";
}

}  // namespace sh
