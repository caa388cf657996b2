/*
 * Turns RIFF WAVE bytes into clips and clips back into bytes. ParseLayout walks the chunks and
 * checks the format, and both ways of loading build on it: DecodeWav converts the samples through
 * floats to 16-bit, while LoadWavHeader keeps rate, channels, length and path, leaving a lazy clip
 * that Decoded fills through LoadWavFile at its first request. Because the two use the same
 * layout, channel rule and frame count, a lazy clip describes what decoding the same file yields.
 * EncodeWav and SaveWavFile go the other way, writing 16-bit PCM.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace sh {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxRate = 384000;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // The casts come before the shifts because a top byte of 128 or more shifted by 24 would not
    // fit an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// One sample as a float in -1..1.
float ReadSample(const uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float v;
        uint32_t raw = U32(p);
        std::memcpy(&v, &raw, sizeof v);
        if (!(v == v)) return 0.0f;  // NaN
        return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    }
    switch (f.bits) {
        case 8:
            // 8-bit WAVE samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go to the top of the 32 bits so that the shift right by 8 carries
            // the sign down: FF FF FF becomes -1, not 16777215.
            int32_t v =
                static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24));
            return static_cast<float>(v >> 8) / 8388608.0f;
        }
        case 32:
            return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
    return 0.0f;
}

// Scales by 32768, so a 16-bit sample read by ReadSample comes back unchanged. 1.0 would give
// 32768 and is held at 32767. The half added or taken away rounds to the nearest value, halves
// away from zero.
int16_t ToInt16(float v) {
    float scaled = v * 32768.0f;
    if (scaled > 32767.0f) return 32767;
    if (scaled < -32768.0f) return -32768;
    return static_cast<int16_t>(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

// Returns false so that a caller can set the reason and leave in one statement; error may be null.
bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

// Reads up to size bytes at p, which the caller has checked are there. Success means a blockAlign
// of at least 1, which later code divides by.
bool ParseFormat(const uint8_t* p, uint32_t size, Format& f, std::string* error) {
    if (size < 16) return Fail(error, "fmt chunk too short");
    f.tag = U16(p);
    f.channels = U16(p + 2);
    // A rate above the int range turns negative and is refused by the range check below.
    f.rate = static_cast<int>(U32(p + 4));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        if (size < 40) return Fail(error, "extensible fmt chunk too short");
        f.tag = U16(p + 24);  // first two bytes of the sub-format GUID
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) return Fail(error, "unsupported encoding (not PCM)");
    if (f.channels < 1 || f.channels > 8) return Fail(error, "bad channel count");
    if (f.rate < 1 || f.rate > kMaxRate) return Fail(error, "bad sample rate");
    const bool bitsOk =
        f.tag == kFormatFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bitsOk) return Fail(error, "unsupported sample size");
    // 16-bit stereo must give 4 and 24-bit mono 3; the sample offsets in DecodeWav count on it.
    if (f.blockAlign != f.channels * f.bits / 8) return Fail(error, "inconsistent block alignment");
    return true;
}

}  // namespace

namespace {

struct WavLayout {
    Format format;
    // Points into the bytes given to ParseLayout, which must stay alive while it is used.
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
};

bool ParseLayout(std::span<const uint8_t> bytes, WavLayout& out, std::string* error) {
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    bool haveFormat = false;
    size_t at = 12;
    // Room for a whole chunk header is required, which also keeps `available` from wrapping below
    // zero.
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        const uint32_t chunkSize = U32(chunk + 4);
        const size_t available = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize > available) return Fail(error, "fmt chunk runs past the end");
            if (!ParseFormat(chunk + 8, chunkSize, out.format, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            out.pcm = chunk + 8;
            // A writer that died mid-file leaves a size past the end: keep what is there.
            out.pcmBytes = chunkSize > available ? available : chunkSize;
            break;
        }
        // A cut-off chunk of another kind ends the walk, since nothing can follow it.
        if (chunkSize > available) break;
        // Chunks are padded to an even length that their size does not count: one of 5 bytes
        // advances 8 + 5 + 1 = 14.
        at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    }
    if (!haveFormat) return Fail(error, "no fmt chunk before the data");
    if (!out.pcm) return Fail(error, "no data chunk");
    return true;
}

int OutChannels(const Format& format) {
    return format.channels <= 2 ? format.channels : 1;
}

}  // namespace

AudioClipPtr DecodeWav(std::span<const uint8_t> bytes, std::string name, std::string* error) {
    WavLayout layout;
    if (!ParseLayout(bytes, layout, error)) return nullptr;
    const Format& format = layout.format;
    const int bytesPerSample = format.bits / 8;
    // A partial frame at the end is dropped: 10 bytes at 4 per frame give 2 frames.
    const size_t frames = layout.pcmBytes / static_cast<size_t>(format.blockAlign);
    const int outChannels = OutChannels(format);
    std::vector<int16_t> samples;
    samples.reserve(frames * outChannels);
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* frame = layout.pcm + i * format.blockAlign;
        if (outChannels == format.channels) {
            for (int c = 0; c < format.channels; ++c)
                samples.push_back(ToInt16(ReadSample(frame + c * bytesPerSample, format)));
        } else {
            float sum = 0.0f;
            for (int c = 0; c < format.channels; ++c) sum += ReadSample(frame + c * bytesPerSample, format);
            // Averaging rather than summing keeps the fold within -1..1.
            samples.push_back(ToInt16(sum / format.channels));
        }
    }
    return MakeClip(std::move(name), format.rate, outChannels, std::move(samples));
}

AudioClipPtr LoadWavHeader(const std::string& path, std::string name) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadRegularFile(path, bytes, &reason)) {
        Log::Error("audio: cannot open clip '", name, "' at ", path, ": ", reason);
        return nullptr;
    }
    WavLayout layout;
    if (!ParseLayout(bytes, layout, &reason)) {
        Log::Error("audio: clip '", name, "' at ", path, " is unusable: ", reason);
        return nullptr;
    }
    auto clip = std::const_pointer_cast<AudioClip>(MakeClip(std::move(name), layout.format.rate,
                                                            OutChannels(layout.format), {}));
    clip->sourcePath = path;
    clip->headerFrames = static_cast<int64_t>(layout.pcmBytes / static_cast<size_t>(layout.format.blockAlign));
    return clip;
}

AudioClipPtr Decoded(const AudioClipPtr& clip) {
    if (!clip || !clip->Lazy()) return clip;
    if (!clip->decoded) {
        AudioClipPtr full = LoadWavFile(clip->sourcePath, clip->name);
        // The silent clip is kept like a good one, so a bad file is read and logged once, not at
        // every request.
        if (!full || full->Frames() == 0) {
            full = MakeClip(clip->name, clip->sampleRate, clip->channels,
                            std::vector<int16_t>(static_cast<size_t>(clip->headerFrames * clip->channels)));
        }
        clip->decoded = std::move(full);
    }
    return clip->decoded;
}

AudioClipPtr LoadWavFile(const std::string& path, std::string name) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadRegularFile(path, bytes, &reason)) {
        Log::Error("audio: cannot open clip '", name, "' at ", path, ": ", reason);
        return nullptr;
    }
    AudioClipPtr clip = DecodeWav(bytes, name, &reason);
    if (!clip) Log::Error("audio: clip '", name, "' at ", path, " is unusable: ", reason);
    return clip;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(clip.channels);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    // 44 is the header: 12 for RIFF and WAVE, 24 for fmt and 8 for the data chunk's own header.
    // With 100 stereo frames, dataBytes is 400 and the file 444 bytes.
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    size_t at = 0;
    auto put = [&](uint32_t v, int bytes) {
        // Low byte first, as RIFF wants: 0x1234 goes out as 34 12.
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    // Counts what follows this field: the file less its first 8 bytes.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(kFormatPcm, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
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
