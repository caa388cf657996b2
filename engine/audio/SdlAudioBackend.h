#pragma once
// The device backend over SDL2_mixer: each voice is a mixer channel. Clips are resampled
// (with their pitch) into the device format once and kept in a bounded cache.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace sh {

struct AudioDeviceSettings {
    int rate = 44100;
    int channels = 2;
    int bufferFrames = 1024;
    size_t cacheBytes = size_t{64} << 20;  // pitched copies kept for reuse
};

class SdlAudioBackend final : public AudioBackend {
public:
    // nullptr, with a warning, when no device can be opened (or one is open already).
    static std::unique_ptr<SdlAudioBackend> Open(const AudioDeviceSettings& settings);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override;
    bool HasDevice() const override { return true; }
    void EnsureVoices(int count) override;
    void Start(int voice, const AudioClipPtr& clip, double pitch, bool loop, float gain) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetGain(int voice, float gain) override;

    int OutputRate() const;
    int OutputChannels() const;
    size_t CachedBytes() const;
    bool IsVoiceSounding(int voice) const;

    // Sees every mixed block (interleaved signed 16-bit), on the audio thread.
    using OutputTap = std::function<void(const int16_t* samples, size_t count)>;
    void SetOutputTap(OutputTap tap);

    struct Impl;

private:
    explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sh
