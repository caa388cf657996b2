#pragma once
// Small clips built in code for the audio tests.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace sh::test {

inline AudioClipPtr SineClip(const char* name, double hz, double seconds, int rate = 22050,
                             float level = 0.5f) {
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] =
            static_cast<int16_t>(std::lround(level * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    return MakeClip(name, rate, 1, std::move(samples));
}

// Sign changes from negative to non-negative along one channel of interleaved samples.
inline int RisingZeroCrossings(const int16_t* samples, size_t frames, int channels) {
    int count = 0;
    for (size_t i = 1; i < frames; ++i)
        if (samples[(i - 1) * channels] < 0 && samples[i * channels] >= 0) ++count;
    return count;
}

}  // namespace sh::test
