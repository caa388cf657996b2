#pragma once
// The pointer's tick: one short clip played as the pointer passes each slot, while sound is on.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace sh::game {

class PickerWheelSounds : public Behaviour {
public:
    AudioClipPtr tickAudioClip;
    float volume = 0.5f;
    float pitch = 1;

    // Takes the tick clip ("wheel_tick" of the sound catalogue) from the game's sound.
    void SetupAudio();
    void PlayIndicatorFeedback();
    int ticksPlayed = 0;  // ticks that reached the sound engine
};

}  // namespace sh::game
