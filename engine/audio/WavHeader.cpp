/*
 * Finds a WAVE file's rate, channels and length without reading a sample. ReadWavHeader walks the
 * chunks, lets ParseFormat check the fmt chunk, and stops at the data chunk, whose size over the
 * frame size gives the length. The fmt chunk must therefore come first. `out` is written just
 * before success, so a failure leaves it as it was.
 */
#include "engine/audio/WavHeader.h"

#include <cstring>

namespace sh {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatALaw = 6;
constexpr uint16_t kFormatMuLaw = 7;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxRate = 384000;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

bool ParseFormat(const uint8_t* p, uint32_t size, Format& f, std::string* error) {
    if (size < 16) return Fail(error, "fmt chunk too short");
    f.tag = U16(p);
    f.channels = U16(p + 2);
    // Values above the int range turn negative and fail the rate check.
    f.rate = static_cast<int>(U32(p + 4));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format starts at byte 24, past what a 16-byte fmt chunk holds.
        if (size < 40) return Fail(error, "extensible fmt chunk too short");
        f.tag = U16(p + 24);  // first two bytes of the sub-format GUID
    }
    // Each accepted encoding has a fixed number of bytes per sample, so frames can be counted by
    // division; A-law and mu-law store 8 bits per sample.
    bool bitsOk = false;
    switch (f.tag) {
        case kFormatPcm:
            bitsOk = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
            break;
        case kFormatFloat:
            bitsOk = f.bits == 32;
            break;
        case kFormatALaw:
        case kFormatMuLaw:
            bitsOk = f.bits == 8;
            break;
        default:
            return Fail(error, "unsupported encoding");
    }
    if (f.channels < 1 || f.channels > 8) return Fail(error, "bad channel count");
    if (f.rate < 1 || f.rate > kMaxRate) return Fail(error, "bad sample rate");
    if (!bitsOk) return Fail(error, "unsupported sample size");
    // Also rules out a zero blockAlign, which ReadWavHeader divides by: the channel and size
    // checks above make the product at least 1.
    if (f.blockAlign != f.channels * f.bits / 8) return Fail(error, "inconsistent block alignment");
    return true;
}

}  // namespace

bool ReadWavHeader(std::span<const uint8_t> bytes, WavHeader& out, std::string* error) {
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    Format format;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        const uint32_t chunkSize = U32(chunk + 4);
        const size_t available = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Tested before ParseFormat, which takes chunkSize as the count of readable bytes.
            if (chunkSize > available) return Fail(error, "fmt chunk runs past the end");
            if (!ParseFormat(chunk + 8, chunkSize, format, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(error, "no fmt chunk before the data");
            // A writer that died mid-file leaves a size past the end: what is there counts.
            const size_t pcmBytes = chunkSize > available ? available : chunkSize;
            out.sampleRate = format.rate;
            out.channels = format.channels;
            // 1002 bytes at 4 per frame give 250 frames; the last 2 bytes are not counted.
            out.frames = static_cast<int64_t>(pcmBytes / static_cast<size_t>(format.blockAlign));
            return true;
        }
        if (chunkSize > available) break;
        // The extra 1 skips the pad byte after an odd-sized chunk.
        at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    }
    // Reached when no data chunk turned up; one ahead of the fmt chunk has already failed above.
    return Fail(error, haveFormat ? "no data chunk" : "no fmt chunk before the data");
}

}  // namespace sh
