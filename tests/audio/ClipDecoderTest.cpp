// Sound files through the mixer: the header read at load, the samples decoded on an open
// device (SDL's dummy driver unless told otherwise) into the device's own format.

#include "engine/audio/ClipDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/WavHeader.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestClips.h"

namespace sh {
namespace {

// A hand-built WAV: header fields as given, then `data` verbatim.
std::vector<uint8_t> Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, int32_t dataSizeOverride = -1) {
    std::vector<uint8_t> out;
    // Writes the low byte first, as WAV requires: 8000 is 0x1F40 and comes out as 40 1F 00 00.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag4 = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    // Bytes in one frame: 24-bit mono gives 3, 16-bit stereo gives 4.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    tag4("RIFF");
    put(0, 4);  // readers must not trust this
    tag4("WAVE");
    tag4("LIST");  // an unrelated chunk with an odd size, padded
    put(3, 4);
    // The fourth byte is padding that the size of 3 doesn't count. A reader that skips only three
    // bytes lands on it and misses the fmt chunk.
    out.insert(out.end(), {'a', 'b', 'c', 0});
    tag4("fmt ");
    put(16, 4);
    put(tag, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * align, 4);
    put(align, 2);
    put(bits, 2);
    tag4("data");
    // A negative override writes the true size. Any other value is written as it is, so a file can
    // claim more data than it holds.
    put(dataSizeOverride >= 0 ? static_cast<uint32_t>(dataSizeOverride) : static_cast<uint32_t>(data.size()),
        4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        // Copies the float in the machine's own byte order, which matches WAV on little-endian
        // hardware.
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

// A device on SDL's dummy driver in the format a check wants; closed when it goes.
std::unique_ptr<SdlAudioBackend> OpenDevice(int rate, int channels) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioDeviceSettings settings;
    settings.rate = rate;
    settings.channels = channels;
    return SdlAudioBackend::Open(settings);
}

TEST(ClipDecoder, EncodeDecodeRoundTripKeepsEverySample) {
    // Same rate and channel count as the clip, so nothing is converted and the samples can be
    // compared exactly.
    auto device = OpenDevice(22050, 1);
    ASSERT_TRUE(device);
    AudioClipPtr clip = test::SineClip("tone", 440.0, 0.1);
    std::string error;
    AudioClipPtr back = DecodeClip(EncodeWav(*clip), "tone", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 1);
    EXPECT_EQ(back->samples, clip->samples);
    // The id belongs to the clip object and not to its name or content, so a decoded copy gets a
    // new one.
    EXPECT_NE(back->id, clip->id);
}

// bytes is a complete WAV file; samples is the expected result after conversion to deviceChannels,
// interleaved when there are two.
struct FormatCase {
    const char* label;
    std::vector<uint8_t> bytes;
    int deviceChannels;
    std::vector<int16_t> samples;
};

TEST(ClipDecoder, DecodesEachSupportedEncodingToTheDeviceFormat) {
    // 8-bit data is unsigned around 128, so 255 becomes 127 * 256 = 32512 and 0 becomes -32768.
    // The wider integers keep their top 16 bits: 0x400000 becomes 0x4000, or 16384. A float of -2
    // is held at the lowest sample value. Folding to mono averages the channels: 16384 and 8192
    // give 12288.
    const FormatCase cases[] = {
        {"8-bit", Wav(1, 1, 8000, 8, {128, 255, 0}), 1, {0, 32512, -32768}},
        {"24-bit", Wav(1, 1, 8000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), 1, {16384, -16384}},
        {"32-bit int", Wav(1, 1, 8000, 32, {0, 0, 0, 0x40}), 1, {16384}},
        {"float clamps", Wav(3, 1, 8000, 32, FloatBytes({0.5f, -2.0f})), 1, {16383, -32768}},
        {"mu-law", Wav(7, 1, 8000, 8, {0xFF, 0x80}), 1, {0, 32124}},
        {"stereo kept", Wav(1, 2, 8000, 16, {0x00, 0x40, 0x00, 0xC0}), 2, {16384, -16384}},
        {"mono spread to stereo", Wav(1, 1, 8000, 16, {0x00, 0x40}), 2, {16384, 16384}},
        {"stereo folded to mono", Wav(1, 2, 8000, 16, {0x00, 0x40, 0x00, 0x20}), 1, {12288}},
    };
    for (const FormatCase& c : cases) {
        // Opened at the files' own 8000 Hz, so no resampling blurs the expected values. Each
        // device closes at the end of its pass, before the next one opens.
        auto device = OpenDevice(8000, c.deviceChannels);
        ASSERT_TRUE(device) << c.label;
        std::string error;
        AudioClipPtr clip = DecodeClip(c.bytes, c.label, &error);
        ASSERT_TRUE(clip) << c.label << ": " << error;
        EXPECT_EQ(clip->channels, c.deviceChannels) << c.label;
        // Within one step: the mixer converts through floating point.
        ASSERT_EQ(clip->samples.size(), c.samples.size()) << c.label;
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(clip->samples[i], c.samples[i], 1) << c.label << " sample " << i;
    }
}

TEST(ClipDecoder, ClipsAreConvertedToTheDeviceRateAtTheirOwnPitch) {
    auto device = OpenDevice(44100, 2);
    ASSERT_TRUE(device);
    // 441 Hz for 0.5 s is about 220 cycles. The count must stay the same after conversion to 44100
    // Hz; samples merely relabelled with the new rate would last half as long.
    AudioClipPtr tone = test::SineClip("tone", 441.0, 0.5, 22050, 0.5f);
    std::string error;
    AudioClipPtr clip = DecodeClip(EncodeWav(*tone), "tone", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_NEAR(clip->Duration(), tone->Duration(), 0.01);
    const size_t frames = 22050;  // the first half second
    // Allows up to 64 frames to be lost at the ends in resampling.
    ASSERT_GE(clip->Frames(), static_cast<int64_t>(frames) - 64);
    // With two interleaved channels the count steps over every second sample and so follows the
    // left channel alone.
    const int cycles = test::RisingZeroCrossings(clip->samples.data(), static_cast<size_t>(clip->Frames()), 2);
    EXPECT_NEAR(cycles, 441.0 * 0.5, 3);
}

TEST(ClipDecoder, TruncatedDataKeepsTheWholeFramesPresent) {
    // Claims 400 bytes, holds 5: two whole 16-bit frames and half of one.
    const std::vector<uint8_t> cut = Wav(1, 1, 8000, 16, {1, 0, 2, 0, 3}, 400);
    WavHeader header;
    std::string error;
    ASSERT_TRUE(ReadWavHeader(cut, header, &error)) << error;
    // Counted from the bytes present and not from the claimed 400: five bytes at two per frame
    // make two whole frames.
    EXPECT_EQ(header.frames, 2);
    auto device = OpenDevice(8000, 1);
    ASSERT_TRUE(device);
    AudioClipPtr clip = DecodeClip(cut, "cut", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{1, 2}));
}

TEST(ClipDecoder, RefusesMalformedFilesWithAReason) {
    std::vector<uint8_t> noFmt = {'R', 'I', 'F', 'F', 4,   0,   0, 0, 'W', 'A',
                                  'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0,   0};
    std::vector<uint8_t> badAlign = Wav(1, 2, 8000, 16, {0, 0, 0, 0});
    // Skips the RIFF header (12), the LIST header (8) and its padded body (4), the fmt header (8),
    // then tag, channels, rate and byte rate (12), which is byte 44. Two 16-bit channels need an
    // align of 4, so 3 contradicts the other fields.
    badAlign[12 + 8 + 4 + 8 + 12] = 3;  // block align field of the fmt chunk
    std::vector<uint8_t> shortFmt = Wav(1, 1, 8000, 16, {0, 0});
    // The size field follows the four letters of the chunk name, at byte 28. Changing its low byte
    // from 16 to 8 makes the chunk too short for the basic format fields.
    shortFmt[12 + 8 + 4 + 4] = 8;  // fmt size 8
    std::vector<uint8_t> noData = Wav(1, 1, 8000, 16, {});
    // The chunk header is four bytes of name and four of size; with no samples behind it, cutting
    // eight bytes removes the chunk entirely.
    noData.resize(noData.size() - 8);  // drop the empty data chunk's header
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"not riff", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no fmt", noFmt},
        {"no data", noData},
        {"compressed", Wav(0x55, 1, 8000, 16, {0, 0})},
        {"zero channels", Wav(1, 0, 8000, 16, {0, 0})},
        {"zero rate", Wav(1, 1, 0, 16, {0, 0})},
        {"12-bit", Wav(1, 1, 8000, 12, {0, 0})},
        {"bad block align", badAlign},
        {"fmt too short", shortFmt},
    };
    for (const auto& [label, bytes] : cases) {
        WavHeader header;
        std::string error;
        // Each case needs both a refusal and a message, since callers log the message as the
        // reason.
        EXPECT_FALSE(ReadWavHeader(bytes, header, &error)) << label;
        EXPECT_FALSE(error.empty()) << label;
    }
    // The mixer refuses them too, should one be handed to it without its header checked.
    auto device = OpenDevice(8000, 1);
    ASSERT_TRUE(device);
    for (const auto& [label, bytes] : cases) {
        std::string error;
        EXPECT_EQ(DecodeClip(bytes, label, &error), nullptr) << label;
        EXPECT_FALSE(error.empty()) << label;
    }
}

TEST(ClipDecoder, WithoutADeviceNothingIsDecoded) {
    // The process id keeps test runs in parallel from overwriting each other's file.
    const std::string path = ::testing::TempDir() + "/nodevice_" + std::to_string(::getpid()) + ".wav";
    ASSERT_TRUE(SaveWavFile(path, *test::SineClip("tone", 440.0, 0.1)));
    std::string error;
    EXPECT_EQ(DecodeClip(EncodeWav(*test::SineClip("tone", 440.0, 0.1)), "tone", &error), nullptr);
    EXPECT_EQ(error, "no audio device is open");

    LogCapture log;
    AudioClipPtr lazy = LoadClipHeader(path, "tone");
    ASSERT_TRUE(lazy);
    EXPECT_TRUE(lazy->Lazy());
    // 0.1 s at 22050 Hz. The length comes from the header alone, so it is known before any sample
    // is decoded.
    EXPECT_EQ(lazy->Frames(), 2205);
    // Loading only the header needs no device, so its absence isn't an error until samples are
    // asked for.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Asked for anyway, it plays as silence of the same length and says why.
    AudioClipPtr silent = Decoded(lazy);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->Frames(), 2205);
    EXPECT_TRUE(std::all_of(silent->samples.begin(), silent->samples.end(), [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(log.Contains("no audio device is open"));
    std::remove(path.c_str());
}

TEST(ClipDecoder, MissingOrCorruptFileLogsAnErrorAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(LoadClipHeader("/nonexistent/dir/pop.wav", "pop"), nullptr);
    EXPECT_TRUE(log.Contains("cannot open clip 'pop'"));

    const std::string path = ::testing::TempDir() + "/corrupt_" + std::to_string(::getpid()) + ".wav";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // Begins as a WAV should, but the next chunk's size field holds letters and no fmt chunk
    // follows.
    std::fputs("RIFF....WAVEjunkjunkjunk", f);
    std::fclose(f);
    log.Clear();
    EXPECT_EQ(LoadClipHeader(path, "junk"), nullptr);
    EXPECT_TRUE(log.Contains("clip 'junk'"));
    // One bad file gives exactly one error, not one from each layer it passes through.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // With a device open, the full load below can fail only because of the file itself.
    auto device = OpenDevice(22050, 1);
    ASSERT_TRUE(device);
    log.Clear();
    EXPECT_EQ(LoadClipFile(path, "junk"), nullptr);
    EXPECT_TRUE(log.Contains("clip 'junk'"));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace sh
