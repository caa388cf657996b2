/*
 * Plays the tick clip at the set volume and pitch, fetching it from AudioManager and keeping it
 * for later ticks.
 */
#include "game/fortunewheel/PickerWheelSounds.h"

#include "engine/audio/AudioEngine.h"
#include "game/services/AudioManager.h"

namespace sh::game {

void PickerWheelSounds::SetupAudio() {
    if (AudioManager* audio = AudioManager::instance; audio && !tickAudioClip) tickAudioClip = audio->Clip("wheel_tick");
}

void PickerWheelSounds::PlayIndicatorFeedback() {
    AudioManager* audio = AudioManager::instance;
    // Tries again when the earlier setup found no AudioManager or no clip.
    if (!tickAudioClip) SetupAudio();
    if (!audio || !audio->_isSoundEnabled || !audio->audioEngine || !tickAudioClip) return;
    audio->audioEngine->PlayOneShot(tickAudioClip, volume, pitch);
    ++ticksPlayed;
}

}  // namespace sh::game
