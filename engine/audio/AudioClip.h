#pragma once
// A decoded sound: interleaved signed 16-bit frames at the clip's own rate. Clips are
// immutable once made and shared; the id keys caches (pitched copies) safely even when
// an address is reused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sh {

struct AudioClip {
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    uint64_t id = 0;
    // A clip read from a file keeps only what its header says until it is first played on a
    // device: then `Decoded()` (ClipDecoder.h) has the mixer decode the file once, into the
    // device's rate and channels (on the thread that starts voices).
    std::string sourcePath;
    int64_t headerFrames = 0;
    mutable std::shared_ptr<const AudioClip> decoded;

    bool Lazy() const { return !sourcePath.empty() && samples.empty(); }
    int64_t Frames() const {
        if (Lazy()) return headerFrames;
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
    double Duration() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Wraps samples in a clip with a fresh id.
AudioClipPtr MakeClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

}  // namespace sh
