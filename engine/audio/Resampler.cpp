/*
 * Turns a clip's samples into 16-bit frames at another rate, pitch and channel count.
 * ResampledFrames fixes the output length first; Resample then walks that many output frames, maps
 * each back to a fractional input position and blends the two input frames around it. Both rest on
 * the same Step, so the length and the positions agree.
 */
#include "engine/audio/Resampler.h"

#include <cmath>

namespace sh {

namespace {

// Input frames advanced per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz gives 0.5, so
// 100 frames become 200.
double Step(const AudioClip& clip, const ResampleOptions& o) {
    return static_cast<double>(clip.sampleRate) * o.pitch / static_cast<double>(o.outRate);
}

// Frame `i` of the clip as one value per output channel.
void FrameAt(const AudioClip& clip, int64_t i, int outChannels, float out[2]) {
    const int16_t* f = clip.samples.data() + i * clip.channels;
    if (clip.channels == 1) {
        out[0] = out[1] = f[0];
    } else if (outChannels == 1) {
        out[0] = 0.5f * (static_cast<float>(f[0]) + f[1]);
    } else {
        out[0] = f[0];
        out[1] = f[1];
    }
}

}  // namespace

int64_t ResampledFrames(const AudioClip& clip, const ResampleOptions& options) {
    // Written as !(pitch > 0) so that a NaN pitch is refused along with zero and negative ones.
    if (clip.Frames() == 0 || clip.sampleRate <= 0 || options.outRate <= 0 || !(options.pitch > 0.0))
        return 0;
    return static_cast<int64_t>(std::ceil(static_cast<double>(clip.Frames()) / Step(clip, options)));
}

std::vector<int16_t> Resample(const AudioClip& clip, const ResampleOptions& options) {
    const int64_t outFrames = ResampledFrames(clip, options);
    const int outChannels = options.outChannels == 1 ? 1 : 2;
    std::vector<int16_t> out(static_cast<size_t>(outFrames * outChannels));
    if (outFrames == 0) return out;
    const double step = Step(clip, options);
    const int64_t inFrames = clip.Frames();
    float a[2], b[2];
    for (int64_t i = 0; i < outFrames; ++i) {
        // Multiply rather than accumulate, so long clips do not drift.
        const double pos = static_cast<double>(i) * step;
        int64_t i0 = static_cast<int64_t>(pos);
        // Rounding in the step could put the last position at the clip's end; the clamp keeps
        // FrameAt inside the samples.
        if (i0 >= inFrames) i0 = inFrames - 1;
        const float t = static_cast<float>(pos - static_cast<double>(i0));
        FrameAt(clip, i0, outChannels, a);
        const int64_t i1 = i0 + 1;
        if (i1 < inFrames) {
            FrameAt(clip, i1, outChannels, b);
        } else if (options.loop) {
            FrameAt(clip, 0, outChannels, b);
        } else {
            b[0] = b[1] = 0.0f;
        }
        for (int c = 0; c < outChannels; ++c) {
            const float v = a[c] + (b[c] - a[c]) * t;
            out[static_cast<size_t>(i * outChannels + c)] = static_cast<int16_t>(std::lround(v));
        }
    }
    return out;
}

}  // namespace sh
