/*
 * Makes clips from sound files in two stages. LoadClipHeader checks a file and keeps its format,
 * length and path; Decoded later uses that path to have SDL_mixer produce the samples and stores
 * the result on the clip, so later plays reuse it. DecodeClip needs an open device, because the
 * mixer converts to that device's format.
 */
#include "engine/audio/ClipDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <vector>

#include "engine/audio/WavHeader.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace sh {

AudioClipPtr DecodeClip(std::span<const uint8_t> bytes, std::string name, std::string* error) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        if (error) *error = "no audio device is open";
        return nullptr;
    }
    // The bytes are copied into int16_t samples below, so any other device format would be
    // misread.
    if (format != AUDIO_S16SYS || channels < 1) {
        if (error) *error = "the device is not signed 16-bit";
        return nullptr;
    }
    if (bytes.empty()) {
        if (error) *error = "empty file";
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close the source, on failure as well.
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) {
        if (error) *error = Mix_GetError();
        if (error && error->empty()) *error = "the mixer could not decode it";
        return nullptr;
    }
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
    // Rounds down to whole frames: in stereo a frame is 4 bytes, so 10 bytes give 2 frames, or 4
    // samples.
    std::vector<int16_t> samples(chunk->alen / frameBytes * static_cast<size_t>(channels));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(int16_t));
    Mix_FreeChunk(chunk);
    return MakeClip(std::move(name), rate, channels, std::move(samples));
}

namespace {

bool ReadClipBytes(const std::string& path, const std::string& name, std::vector<uint8_t>& bytes) {
    std::string reason;
    if (ReadRegularFile(path, bytes, &reason)) return true;
    Log::Error("audio: cannot open clip '", name, "' at ", path, ": ", reason);
    return false;
}

}  // namespace

AudioClipPtr LoadClipHeader(const std::string& path, std::string name) {
    std::vector<uint8_t> bytes;
    if (!ReadClipBytes(path, name, bytes)) return nullptr;
    WavHeader header;
    std::string reason;
    if (!ReadWavHeader(bytes, header, &reason)) {
        Log::Error("audio: clip '", name, "' at ", path, " is unusable: ", reason);
        return nullptr;
    }
    // Up to two channels are kept as they are; the mixer folds more into the device's.
    const int channels = header.channels <= 2 ? header.channels : 1;
    // Dropping const is valid because MakeClip created the object as non-const, and nothing else
    // shares it yet.
    auto clip = std::const_pointer_cast<AudioClip>(MakeClip(std::move(name), header.sampleRate, channels, {}));
    clip->sourcePath = path;
    clip->headerFrames = header.frames;
    return clip;
}

AudioClipPtr LoadClipFile(const std::string& path, std::string name) {
    std::vector<uint8_t> bytes;
    if (!ReadClipBytes(path, name, bytes)) return nullptr;
    std::string reason;
    AudioClipPtr clip = DecodeClip(bytes, name, &reason);
    if (!clip) Log::Error("audio: clip '", name, "' at ", path, " is unusable: ", reason);
    return clip;
}

AudioClipPtr Decoded(const AudioClipPtr& clip) {
    if (!clip || !clip->Lazy()) return clip;
    if (!clip->decoded) {
        AudioClipPtr full = LoadClipFile(clip->sourcePath, clip->name);
        if (!full || full->Frames() == 0) {
            full = MakeClip(clip->name, clip->sampleRate, clip->channels,
                            std::vector<int16_t>(static_cast<size_t>(clip->headerFrames * clip->channels)));
        }
        clip->decoded = std::move(full);
    }
    return clip->decoded;
}

}  // namespace sh
