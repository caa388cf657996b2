#pragma once
// What a RIFF WAVE file holds, read from its chunk headers alone: rate, channels and
// length. Loading a clip needs only this (a run without a sound device never decodes a
// sample); the samples themselves are decoded by the mixer (ClipDecoder) when the clip is
// first played on a device. Accepted encodings are those the mixer decodes with a fixed
// frame size: PCM 8/16/24/32-bit, 32-bit float, A-law and mu-law.

#include <cstdint>
#include <span>
#include <string>

namespace sh {

struct WavHeader {
    int sampleRate = 0;
    int channels = 0;  // as stored in the file
    int64_t frames = 0;
};

// False and a reason in `error` when the bytes are not a usable WAV file.
bool ReadWavHeader(std::span<const uint8_t> bytes, WavHeader& out, std::string* error);

}  // namespace sh
