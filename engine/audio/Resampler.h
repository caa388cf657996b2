#pragma once
// Makes a pitched copy of a clip at an output rate: pitch 2 plays twice as fast and an
// octave up, as a tape would. Linear interpolation: cheap, and clean enough for short
// effects near pitch 1.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace sh {

struct ResampleOptions {
    double pitch = 1.0;
    int outRate = 44100;
    int outChannels = 2;  // 1 or 2; mono is spread to both sides, stereo averaged for mono
    bool loop = false;    // interpolate the last frame towards the first instead of silence
};

int64_t ResampledFrames(const AudioClip& clip, const ResampleOptions& options);
std::vector<int16_t> Resample(const AudioClip& clip, const ResampleOptions& options);

}  // namespace sh
