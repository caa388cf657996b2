#pragma once
// A backend with no device: silent, but it remembers each voice's state so tests can
// check what the engine asked for.

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sh {

class NullAudioBackend final : public AudioBackend {
public:
    struct VoiceState {
        AudioClipPtr clip;
        double pitch = 1.0;
        bool loop = false;
        bool active = false;
        bool paused = false;
        float gain = 0.0f;
        int starts = 0;
    };

    std::string_view Name() const override { return "null"; }
    bool HasDevice() const override { return false; }
    void EnsureVoices(int count) override;
    void Start(int voice, const AudioClipPtr& clip, double pitch, bool loop, float gain) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetGain(int voice, float gain) override;

    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    const VoiceState& Voice(int voice) const { return voices_.at(static_cast<size_t>(voice)); }

private:
    VoiceState* Find(int voice);
    std::vector<VoiceState> voices_;
};

}  // namespace sh
