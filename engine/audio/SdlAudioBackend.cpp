/*
 * Plays voices as SDL_mixer channels, feeding them 16-bit copies of clips already pitched and
 * converted to the device's rate and channel count. Open sets up the device, and EnsureVoices must
 * then create channels before Start can use them. Start takes a copy from the cache or makes it,
 * plays it, notes which entry the voice uses and then trims the cache. The mixer calls PostMix on
 * its audio thread, so the tap shared with SetOutputTap is guarded by a mutex.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "engine/audio/Resampler.h"
#include "engine/core/Log.h"

namespace sh {

namespace {

// SDL_mixer drives one device per process.
bool gDeviceOpen = false;

// Pitch is held in thousandths so that near-equal pitches share one copy: 1.2344 and 1.2341 both
// give 1234. loop is part of the key because it changes how the last frame is interpolated.
struct CacheKey {
    uint64_t clipId;
    int64_t pitchMilli;
    bool loop;
    bool operator<(const CacheKey& o) const {
        return std::tie(clipId, pitchMilli, loop) < std::tie(o.clipId, o.pitchMilli, o.loop);
    }
};

struct CacheEntry {
    AudioClipPtr clip;
    std::vector<int16_t> pcm;
    // Points into pcm without copying it, so pcm must outlive the chunk; moving the entry is fine,
    // as the vector's buffer moves with it.
    Mix_Chunk* chunk = nullptr;
    uint64_t lastUse = 0;
};

int MixerVolume(float gain) {
    // Zero, negative and NaN gains give silence; a gain of 0.5 gives 64 of the mixer's 128 steps.
    if (!(gain > 0.0f)) return 0;
    if (gain >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioBackend::Impl {
    AudioDeviceSettings settings;
    int rate = 0;
    int channels = 0;
    int voices = 0;
    std::map<CacheKey, CacheEntry> cache;
    std::vector<CacheKey> voiceEntry;  // what each voice last started
    std::vector<bool> voiceHasEntry;
    size_t cachedBytes = 0;
    uint64_t useCounter = 0;
    std::mutex tapMutex;
    OutputTap tap;

    static void PostMix(void* self, Uint8* stream, int len) {
        auto* impl = static_cast<Impl*>(self);
        // Held while the tap runs, so the tap must not call SetOutputTap itself.
        std::lock_guard<std::mutex> lock(impl->tapMutex);
        if (impl->tap) impl->tap(reinterpret_cast<const int16_t*>(stream), static_cast<size_t>(len) / 2);
    }

    bool InUse(const CacheKey& key) const {
        for (int v = 0; v < voices; ++v) {
            const CacheKey& k = voiceEntry[static_cast<size_t>(v)];
            // Equality built from operator<. Mix_Playing also counts a paused channel, so a paused
            // voice keeps its entry; a one-shot that ran out no longer does.
            if (voiceHasEntry[static_cast<size_t>(v)] && !(k < key) && !(key < k) && Mix_Playing(v))
                return true;
        }
        return false;
    }

    // Drops the least recently used idle copies until the total fits cacheBytes. The total may
    // stay above the limit while the rest is in use.
    void Evict() {
        while (cachedBytes > settings.cacheBytes) {
            auto victim = cache.end();
            for (auto it = cache.begin(); it != cache.end(); ++it) {
                if (InUse(it->first)) continue;
                if (victim == cache.end() || it->second.lastUse < victim->second.lastUse) victim = it;
            }
            if (victim == cache.end()) return;  // everything cached is sounding
            cachedBytes -= victim->second.pcm.size() * sizeof(int16_t);
            // Freed before the erase, which destroys the pcm the chunk points into.
            Mix_FreeChunk(victim->second.chunk);
            cache.erase(victim);
        }
    }

    Mix_Chunk* Chunk(const AudioClipPtr& clip, double pitch, bool loop, CacheKey& keyOut) {
        keyOut = CacheKey{clip->id, static_cast<int64_t>(std::llround(pitch * 1000.0)), loop};
        auto it = cache.find(keyOut);
        if (it == cache.end()) {
            CacheEntry entry;
            entry.clip = clip;
            ResampleOptions options;
            // Built from the rounded pitch, so the copy is the same whichever caller's pitch came
            // first.
            options.pitch = static_cast<double>(keyOut.pitchMilli) / 1000.0;
            options.outRate = rate;
            options.outChannels = channels;
            options.loop = loop;
            entry.pcm = Resample(*clip, options);
            // No frames, as when a pitch below 0.0005 rounds to 0; nothing is cached.
            if (entry.pcm.empty()) return nullptr;
            entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.pcm.data()),
                                            static_cast<Uint32>(entry.pcm.size() * sizeof(int16_t)));
            if (!entry.chunk) {
                Log::Warning("audio: mixer refused clip '", clip->name, "': ", Mix_GetError());
                return nullptr;
            }
            cachedBytes += entry.pcm.size() * sizeof(int16_t);
            it = cache.emplace(keyOut, std::move(entry)).first;
        }
        it->second.lastUse = ++useCounter;
        return it->second.chunk;
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const AudioDeviceSettings& settings) {
    if (gDeviceOpen) {
        Log::Warning("audio: a device is open already; using no device");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: no audio subsystem (", SDL_GetError(), "); playing silently");
        return nullptr;
    }
    const int channels = settings.channels == 1 ? 1 : 2;
    // allowed_changes 0: SDL converts for us, so the format below is the one we fill.
    if (Mix_OpenAudioDevice(settings.rate, AUDIO_S16SYS, channels, settings.bufferFrames, nullptr, 0) != 0) {
        Log::Warning("audio: cannot open a device (", Mix_GetError(), "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->rate = settings.rate;
    impl->channels = channels;
    Mix_AllocateChannels(0);
    // The mixer keeps this raw pointer. Impl lives on the heap, so handing the unique_ptr on does
    // not move it.
    Mix_SetPostMix(&Impl::PostMix, impl.get());
    gDeviceOpen = true;
    Log::Info("audio: device open on driver ", SDL_GetCurrentAudioDriver(), " at ", impl->rate, " Hz");
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(impl)));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Order matters here: channels stop and the post-mix hook goes before the chunks and Impl they
    // use, and chunks are freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [key, entry] : impl_->cache) Mix_FreeChunk(entry.chunk);
    impl_->cache.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

std::string_view SdlAudioBackend::Name() const {
    return "sdl";
}

void SdlAudioBackend::EnsureVoices(int count) {
    // Grows but does not shrink, since giving the mixer a smaller count would halt the channels
    // above it.
    if (count <= impl_->voices) return;
    Mix_AllocateChannels(count);
    impl_->voices = count;
    impl_->voiceEntry.resize(static_cast<size_t>(count));
    impl_->voiceHasEntry.resize(static_cast<size_t>(count), false);
}

void SdlAudioBackend::Start(int voice, const AudioClipPtr& clip, double pitch, bool loop, float gain) {
    if (voice < 0 || voice >= impl_->voices || !clip) return;
    Mix_HaltChannel(voice);
    // Cleared up front so that a start that fails below leaves the voice silent and without a
    // claim on the cache.
    impl_->voiceHasEntry[static_cast<size_t>(voice)] = false;
    CacheKey key{};
    Mix_Chunk* chunk = impl_->Chunk(clip, pitch, loop, key);
    if (!chunk) return;
    Mix_Volume(voice, MixerVolume(gain));
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play '", clip->name, "': ", Mix_GetError());
        return;
    }
    impl_->voiceEntry[static_cast<size_t>(voice)] = key;
    impl_->voiceHasEntry[static_cast<size_t>(voice)] = true;
    // Runs after the voice is playing and recorded, so InUse protects the copy just started.
    impl_->Evict();
}

void SdlAudioBackend::Stop(int voice) {
    if (voice < 0 || voice >= impl_->voices) return;
    Mix_HaltChannel(voice);
    impl_->voiceHasEntry[static_cast<size_t>(voice)] = false;
}

void SdlAudioBackend::Pause(int voice) {
    if (voice >= 0 && voice < impl_->voices) Mix_Pause(voice);
}

void SdlAudioBackend::Resume(int voice) {
    if (voice >= 0 && voice < impl_->voices) Mix_Resume(voice);
}

void SdlAudioBackend::SetGain(int voice, float gain) {
    if (voice >= 0 && voice < impl_->voices) Mix_Volume(voice, MixerVolume(gain));
}

int SdlAudioBackend::OutputRate() const {
    return impl_->rate;
}
int SdlAudioBackend::OutputChannels() const {
    return impl_->channels;
}
size_t SdlAudioBackend::CachedBytes() const {
    return impl_->cachedBytes;
}

bool SdlAudioBackend::IsVoiceSounding(int voice) const {
    return voice >= 0 && voice < impl_->voices && Mix_Playing(voice) && !Mix_Paused(voice);
}

void SdlAudioBackend::SetOutputTap(OutputTap tap) {
    // Waits for a running tap to return, so the old one is not called after this.
    std::lock_guard<std::mutex> lock(impl_->tapMutex);
    impl_->tap = std::move(tap);
}

}  // namespace sh
