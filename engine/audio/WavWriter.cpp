/*
 * Writes a clip as a 16-bit PCM WAVE file: EncodeWav lays out a 44-byte header and the samples in
 * memory, and SaveWavFile sends those bytes to disk, replacing any file at the path, and logs and
 * returns false when the stream reports an error.
 */
#include "engine/audio/WavWriter.h"

#include <fstream>

#include "engine/core/Log.h"

namespace sh {

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(clip.channels);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    size_t at = 0;
    // Appends the low bytes of v in little-endian order. The put and tag calls before the sample
    // loop must add up to the 44 bytes reserved above.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(channels, 2);
    put(rate, 4);
    // Bytes per second: 44100 Hz stereo gives 176400.
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    // The cast keeps the bit pattern of negative samples: -2 goes out as FE FF.
    for (int16_t s : clip.samples) put(static_cast<uint16_t>(s), 2);
    return out;
}

bool SaveWavFile(const std::string& path, const AudioClip& clip) {
    const std::vector<uint8_t> bytes = EncodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("audio: cannot write ", path);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        Log::Error("audio: writing ", path, " failed");
        return false;
    }
    return true;
}

}  // namespace sh
