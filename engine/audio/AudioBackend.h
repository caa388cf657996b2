#pragma once
// Where voices actually sound. The engine decides what plays, when, and how loud; a
// backend only starts, stops and sets the gain of numbered voices. The null backend
// keeps the same state without any device, so headless runs behave exactly alike.

#include <string_view>

#include "engine/audio/AudioClip.h"

namespace sh {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    virtual bool HasDevice() const = 0;

    // Voices 0..count-1 exist afterwards; never shrinks.
    virtual void EnsureVoices(int count) = 0;
    // Replaces whatever the voice was playing. `gain` is 0..1.
    virtual void Start(int voice, const AudioClipPtr& clip, double pitch, bool loop, float gain) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
};

}  // namespace sh
