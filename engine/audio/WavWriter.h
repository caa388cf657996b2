#pragma once
// Writing RIFF WAVE files (the synthesiser's output and test fixtures).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace sh {

// 16-bit PCM; the same clip always gives the same bytes.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);
bool SaveWavFile(const std::string& path, const AudioClip& clip);

}  // namespace sh
