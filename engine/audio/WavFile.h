#pragma once
// Reading and writing RIFF WAVE files. Decoding accepts PCM 8/16/24/32-bit and 32-bit
// float, mono or stereo (more channels are folded to mono); anything else is refused
// with a reason, never a crash.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace sh {

// nullptr and a reason in `error` when the bytes are not a usable WAV file.
AudioClipPtr DecodeWav(std::span<const uint8_t> bytes, std::string name, std::string* error);

// Logs an error and returns nullptr when the file is missing or bad.
AudioClipPtr LoadWavFile(const std::string& path, std::string name);
// Checks the file as LoadWavFile does but keeps only its header: a lazy clip (see AudioClip).
AudioClipPtr LoadWavHeader(const std::string& path, std::string name);
// The clip with its samples: `clip` itself, or its file decoded once and kept with it. A file
// that went bad since its header was read gives a silent clip of the same length.
AudioClipPtr Decoded(const AudioClipPtr& clip);

// 16-bit PCM; the same clip always gives the same bytes.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);
bool SaveWavFile(const std::string& path, const AudioClip& clip);

}  // namespace sh
