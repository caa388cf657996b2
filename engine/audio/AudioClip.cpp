/*
 * Builds shared clips and gives each the next id from one atomic counter starting at 1, so
 * concurrent calls still get distinct ids.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>

namespace sh {

AudioClipPtr MakeClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples) {
    static std::atomic<uint64_t> nextId{1};
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    clip->id = nextId++;
    return clip;
}

}  // namespace sh
