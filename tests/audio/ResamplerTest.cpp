/*
 * Checks the conversion of a clip to an output rate and channel count, with pitch and looping,
 * against results worked out by hand. A sine tone tests length and frequency together, while clips
 * of two frames pin the exact samples for channel mixing and for the end of the clip. Empty clips
 * and pitches of zero or below must give no output.
 */
#include "engine/audio/Resampler.h"

#include <gtest/gtest.h>

#include "tests/audio/AudioTestClips.h"

namespace sh {
namespace {

// A 441 Hz tone at 22050 Hz for one second: 441 cycles. Played at a pitch onto 44100 Hz,
// the copy lasts 1/pitch seconds, still holds 441 cycles, so it sounds at 441 * pitch Hz.
TEST(Resampler, PitchScalesLengthAndFrequency) {
    AudioClipPtr clip = test::SineClip("tone", 441.0, 1.0);
    for (double pitch : {0.5, 1.0, 1.5, 2.0}) {
        ResampleOptions options;
        options.pitch = pitch;
        options.outRate = 44100;
        options.outChannels = 2;
        const std::vector<int16_t> out = Resample(*clip, options);
        // The output interleaves two channels, so half the samples are frames. At pitch 2 that is
        // 22050 frames or 0.5 seconds, and 441 cycles in 0.5 seconds make 882 Hz.
        const size_t frames = out.size() / 2;
        EXPECT_NEAR(static_cast<double>(frames) / 44100.0, 1.0 / pitch, 1e-4) << pitch;
        EXPECT_EQ(static_cast<int64_t>(frames), ResampledFrames(*clip, options)) << pitch;
        const int cycles = test::RisingZeroCrossings(out.data(), frames, 2);
        const double hz = cycles / (static_cast<double>(frames) / 44100.0);
        // One percent is about four of the 441 cycles, which leaves room for a crossing lost at
        // either end.
        EXPECT_NEAR(hz, 441.0 * pitch, 441.0 * pitch * 0.01) << pitch;
    }
}

TEST(Resampler, MonoSpreadsToBothSidesAndStereoAveragesToMono) {
    AudioClipPtr mono = MakeClip("m", 100, 1, {1000, -2000});
    ResampleOptions same;
    same.outRate = 100;
    same.outChannels = 2;
    EXPECT_EQ(Resample(*mono, same), (std::vector<int16_t>{1000, 1000, -2000, -2000}));

    AudioClipPtr stereo = MakeClip("s", 100, 2, {1000, 3000, -1000, -3000});
    same.outChannels = 1;
    // Each output sample is the mean of left and right: (1000 + 3000) / 2 = 2000 and (-1000 -
    // 3000) / 2 = -2000.
    EXPECT_EQ(Resample(*stereo, same), (std::vector<int16_t>{2000, -2000}));
}

TEST(Resampler, LastFrameFadesToSilenceUnlessLooping) {
    AudioClipPtr clip = MakeClip("c", 100, 1, {1000, 2000});
    ResampleOptions half;
    half.pitch = 0.5;  // every other output frame lies halfway between two inputs
    half.outRate = 100;
    half.outChannels = 1;
    // The outputs lie at input positions 0, 0.5, 1 and 1.5. The last has no right neighbour:
    // without a loop it blends 2000 with silence to 1000, with a loop it blends 2000 with the
    // first frame's 1000 to 1500.
    EXPECT_EQ(Resample(*clip, half), (std::vector<int16_t>{1000, 1500, 2000, 1000}));
    half.loop = true;
    EXPECT_EQ(Resample(*clip, half), (std::vector<int16_t>{1000, 1500, 2000, 1500}));
}

TEST(Resampler, EmptyClipOrBadPitchGivesNothing) {
    AudioClipPtr empty = MakeClip("e", 22050, 1, {});
    AudioClipPtr clip = test::SineClip("tone", 441.0, 0.1);
    ResampleOptions options;
    EXPECT_TRUE(Resample(*empty, options).empty());
    options.pitch = 0.0;
    EXPECT_TRUE(Resample(*clip, options).empty());
    options.pitch = -1.0;
    EXPECT_EQ(ResampledFrames(*clip, options), 0);
}

}  // namespace
}  // namespace sh
