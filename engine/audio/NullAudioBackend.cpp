/*
 * Keeps the state of each voice in a plain vector and plays nothing. Calls go through Find, which
 * yields null for a number outside the vector, so they do nothing for unknown voices.
 */
#include "engine/audio/NullAudioBackend.h"

namespace sh {

void NullAudioBackend::EnsureVoices(int count) {
    // Grows only, so existing voices keep their state.
    if (count > VoiceCount()) voices_.resize(static_cast<size_t>(count));
}

NullAudioBackend::VoiceState* NullAudioBackend::Find(int voice) {
    if (voice < 0 || voice >= VoiceCount()) return nullptr;
    return &voices_[static_cast<size_t>(voice)];
}

void NullAudioBackend::Start(int voice, const AudioClipPtr& clip, double pitch, bool loop, float gain) {
    VoiceState* v = Find(voice);
    if (!v) return;
    v->clip = clip;
    v->pitch = pitch;
    v->loop = loop;
    v->active = true;
    v->paused = false;
    v->gain = gain;
    ++v->starts;
}

void NullAudioBackend::Stop(int voice) {
    if (VoiceState* v = Find(voice)) {
        v->active = false;
        v->paused = false;
        v->clip.reset();
    }
}

void NullAudioBackend::Pause(int voice) {
    // Only an active voice can become paused; pausing a stopped one leaves it unpaused.
    if (VoiceState* v = Find(voice)) v->paused = v->active;
}

void NullAudioBackend::Resume(int voice) {
    if (VoiceState* v = Find(voice)) v->paused = false;
}

void NullAudioBackend::SetGain(int voice, float gain) {
    if (VoiceState* v = Find(voice)) v->gain = gain;
}

}  // namespace sh
