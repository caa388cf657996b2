#pragma once
// Sound files as clips. Loading reads only a file's header (WavHeader), so a run without a
// sound device never decodes anything; the samples are decoded by SDL2_mixer the first time
// a clip is played on a device, straight into the open device's rate and channel count.
// Every file is read through ReadRegularFile: a directory, pipe or device in a sound's place
// is refused with a log line naming the file.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace sh {

// The samples of a sound file in the open device's format. nullptr and a reason in `error`
// when no device is open or the mixer cannot decode the bytes.
AudioClipPtr DecodeClip(std::span<const uint8_t> bytes, std::string name, std::string* error);

// A lazy clip: the file checked and its header read (see AudioClip). Logs an error and
// returns nullptr when the file is missing, not a regular file or not a usable WAV file.
AudioClipPtr LoadClipHeader(const std::string& path, std::string name);
// The file read and decoded now (a device must be open). Logs and returns nullptr on failure.
AudioClipPtr LoadClipFile(const std::string& path, std::string name);

// The clip with its samples: `clip` itself, or its file decoded once and kept with it. A file
// that went bad since its header was read, or a call with no device open, gives a silent clip
// of the same length, with a log line.
AudioClipPtr Decoded(const AudioClipPtr& clip);

}  // namespace sh
