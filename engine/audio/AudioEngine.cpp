/*
 * Turns play requests into numbered backend voices and keeps its own account of when each one
 * ends, so timing comes from the dt given to Update and not from the device. Voices 0 and 1 are
 * the music decks, and effect slot i is voice i + 2. A gain is the product of a sound's own level,
 * its fades and the master scale; PushGains recomputes these after a time step or volume change
 * and sends just the ones that differ from sentGain_, which must therefore cover every voice the
 * engine uses.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"

namespace sh {

namespace {

constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 8.0f;

float Clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}

}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, AudioEngineSettings settings)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()), settings_(settings) {
    // Both counts are forced into 1..max, so TakeEffectVoice has at least one slot to hand out; 40
    // initial voices with a maximum of 32 become 32.
    if (settings_.maxEffectVoices < 1) settings_.maxEffectVoices = 1;
    if (settings_.initialEffectVoices < 1) settings_.initialEffectVoices = 1;
    if (settings_.initialEffectVoices > settings_.maxEffectVoices)
        settings_.initialEffectVoices = settings_.maxEffectVoices;
    effects_.resize(static_cast<size_t>(settings_.initialEffectVoices));
    backend_->EnsureVoices(kMusicDecks + settings_.initialEffectVoices);
    // -1 lies outside the 0..1 gain range, so no real gain can match it before a start stores the
    // one it sent.
    sentGain_.assign(static_cast<size_t>(kMusicDecks + settings_.initialEffectVoices), -1.0f);
}

AudioEngine::~AudioEngine() {
    // The voices are stopped here, in the body, because backend_ is still alive until the members
    // are destroyed.
    StopEffects();
    for (int d = 0; d < kMusicDecks; ++d) StopDeck(d);
}

std::unique_ptr<AudioEngine> AudioEngine::Create(bool wantDevice, AudioEngineSettings settings) {
    return Create(wantDevice, AudioDeviceSettings{}, settings);
}

std::unique_ptr<AudioEngine> AudioEngine::Create(bool wantDevice, const AudioDeviceSettings& device,
                                                 AudioEngineSettings settings) {
    std::unique_ptr<AudioBackend> backend;
    if (wantDevice) backend = SdlAudioBackend::Open(device);
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    return std::make_unique<AudioEngine>(std::move(backend), settings);
}

void AudioEngine::Update(double dt) {
    // Written as a negated test so that NaN, like a negative step, counts as no time passing.
    if (!(dt > 0.0)) dt = 0.0;
    time_ += dt;

    for (size_t i = 0; i < effects_.size(); ++i) {
        EffectVoice& v = effects_[i];
        if (!v.taken) continue;
        // A voice ends in two steps: the backend is stopped at soundEndsAt, but the slot stays
        // taken until freeAt. A long dt can do both in one call.
        if (v.sounding && time_ >= v.soundEndsAt) {
            backend_->Stop(EffectVoiceId(i));
            v.sounding = false;
        }
        if (time_ >= v.freeAt) {
            v.taken = false;
            v.clip.reset();
        }
    }

    // While the music is held, neither positions nor deck fades advance, so both carry on from the
    // same point afterwards.
    if (!MusicHeld()) {
        for (int d = 0; d < kMusicDecks; ++d) {
            MusicDeck& deck = decks_[d];
            if (!deck.playing) continue;
            deck.position += dt;
            const double length = deck.clip->Duration();
            if (deck.position >= length) {
                if (deck.loop && length > 0.0) {
                    // Keeps the overshoot: a 4 s loop at 3.9 s with a step of 0.3 s goes on at 0.2
                    // s, and a step spanning several loops works too.
                    deck.position = std::fmod(deck.position, length);
                } else {
                    StopDeck(d);
                    continue;
                }
            }
            // Advance is true just on the step that completes a fade, so a deck fading out is
            // released once, when it reaches zero.
            if (deck.gain.Advance(dt) && deck.stopWhenSilent && deck.gain.Target() <= 0.0f) StopDeck(d);
        }
    }

    // The volume fade advances even while the music is held or without a callback, since Advance
    // is evaluated first.
    if (musicVolume_.Advance(dt) && musicFadeDone_) {
        // Moved out first: the callback may well start another fade.
        auto done = std::move(musicFadeDone_);
        musicFadeDone_ = nullptr;
        done();
    }
    PushGains();
}

// Picks the first free slot, else grows the pool by one, else returns the slot with the earliest
// start, the lowest index winning a tie. The caller overwrites whatever that slot held.
int AudioEngine::TakeEffectVoice() {
    for (size_t i = 0; i < effects_.size(); ++i)
        if (!effects_[i].taken) return static_cast<int>(i);
    if (static_cast<int>(effects_.size()) < settings_.maxEffectVoices) {
        effects_.emplace_back();
        backend_->EnsureVoices(kMusicDecks + static_cast<int>(effects_.size()));
        sentGain_.resize(static_cast<size_t>(kMusicDecks) + effects_.size(), -1.0f);
        return static_cast<int>(effects_.size()) - 1;
    }
    size_t oldest = 0;
    for (size_t i = 1; i < effects_.size(); ++i)
        if (effects_[i].startedAt < effects_[oldest].startedAt) oldest = i;
    return static_cast<int>(oldest);
}

int AudioEngine::PlayOneShot(const AudioClipPtr& clip, float volume, float pitch) {
    if (!clip || clip->Frames() == 0 || !effectsEnabled_) return -1;
    volume = Clamp01(volume);
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        Log::Warning("audio: bad pitch ", pitch, " for '", clip->name, "'; using 1");
        pitch = 1.0f;
    }
    pitch = pitch < kMinPitch ? kMinPitch : (pitch > kMaxPitch ? kMaxPitch : pitch);

    const int index = TakeEffectVoice();
    // Take this reference after TakeEffectVoice, not before: growing effects_ can move its
    // elements.
    EffectVoice& v = effects_[static_cast<size_t>(index)];
    v.clip = clip;
    v.volume = volume;
    v.startedAt = time_;
    // Pitch shortens the sound: a 1 s clip started at time 3 with pitch 2 ends at 3.5, and with
    // the default release delay its slot is free at 3.6.
    v.soundEndsAt = time_ + clip->Duration() / pitch;
    v.freeAt = v.soundEndsAt + settings_.voiceReleaseDelay;
    v.sounding = true;
    v.taken = true;
    const int id = EffectVoiceId(static_cast<size_t>(index));
    const float gain = volume * OutputScale();
    // Samples are decoded just for a real device; the null backend gets the clip as it is, so
    // headless runs read no sample data here.
    backend_->Start(id, backend_->HasDevice() ? Decoded(clip) : clip, pitch, false, gain);
    sentGain_[static_cast<size_t>(id)] = gain;
    Record({clip->name, PlayKind::Effect, volume, pitch, time_, gain > 0.0f});
    return id;
}

int AudioEngine::ActiveEffects() const {
    int n = 0;
    for (const EffectVoice& v : effects_) n += v.sounding ? 1 : 0;
    return n;
}

void AudioEngine::StopEffects() {
    for (size_t i = 0; i < effects_.size(); ++i) {
        if (effects_[i].sounding) backend_->Stop(EffectVoiceId(i));
        effects_[i] = EffectVoice{};
    }
}

// Expects a clip that is not null, as both callers check. It overwrites the deck without stopping
// it, so they call StopDeck first.
void AudioEngine::StartDeck(int deck, const AudioClipPtr& clip, bool loop, float startGain) {
    MusicDeck& d = decks_[deck];
    d.clip = clip;
    d.loop = loop;
    d.playing = true;
    d.position = 0.0;
    d.gain.Set(startGain);
    d.stopWhenSilent = false;
    const float gain = startGain * musicVolume_.Value() * OutputScale();
    backend_->Start(deck, backend_->HasDevice() ? Decoded(clip) : clip, 1.0, loop, gain);
    sentGain_[static_cast<size_t>(deck)] = gain;
    // A start makes the voice run, so a held player has to pause it again at once.
    if (MusicHeld()) backend_->Pause(deck);
    // The record holds the player's volume, not startGain, so a fade-in from zero still counts as
    // audible.
    Record({clip->name, PlayKind::Music, musicVolume_.Value(), 1.0f, time_,
            musicEnabled_ && OutputScale() > 0.0f && musicVolume_.Value() > 0.0f});
}

void AudioEngine::StopDeck(int deck) {
    MusicDeck& d = decks_[deck];
    if (d.playing) backend_->Stop(deck);
    d = MusicDeck{};
}

void AudioEngine::PlayMusic(const AudioClipPtr& clip, bool loop, double fadeInSeconds) {
    if (!clip || clip->Frames() == 0) return;
    // Both decks are cleared because a cross-fade may have left the old clip sounding on the other
    // one. The pause is lifted too, but the music switch is left alone.
    for (int d = 0; d < kMusicDecks; ++d) StopDeck(d);
    currentDeck_ = 0;
    musicPaused_ = false;
    const bool fade = fadeInSeconds > 0.0;
    StartDeck(0, clip, loop, fade ? 0.0f : 1.0f);
    if (fade) decks_[0].gain.Start(1.0f, fadeInSeconds);
}

void AudioEngine::CrossFadeMusic(const AudioClipPtr& clip, double seconds, bool loop) {
    if (!clip || clip->Frames() == 0) return;
    // With nothing to fade from, or no time to do it in, this is a plain start, where a positive
    // time still gives a fade-in.
    if (!decks_[currentDeck_].playing || seconds <= 0.0) {
        PlayMusic(clip, loop, seconds);
        return;
    }
    const int next = 1 - currentDeck_;
    // A cross-fade begun during another one cuts the clip that was still fading out, as there are
    // just two decks.
    StopDeck(next);
    StartDeck(next, clip, loop, 0.0f);
    decks_[next].gain.Start(1.0f, seconds);
    MusicDeck& old = decks_[currentDeck_];
    // The fade starts from the present gain, so a clip only halfway through its fade-in goes from
    // 0.5 to 0 without a jump.
    old.gain.Start(0.0f, seconds);
    old.stopWhenSilent = true;
    currentDeck_ = next;
}

void AudioEngine::StopMusic(double fadeOutSeconds) {
    // Held decks don't advance their fades, so a fade-out would never finish until the music
    // resumed; they are stopped at once.
    if (fadeOutSeconds <= 0.0 || MusicHeld()) {
        for (int d = 0; d < kMusicDecks; ++d) StopDeck(d);
        return;
    }
    for (MusicDeck& deck : decks_) {
        if (!deck.playing) continue;
        deck.gain.Start(0.0f, fadeOutSeconds);
        deck.stopWhenSilent = true;
    }
}

void AudioEngine::ApplyMusicPause() {
    for (int d = 0; d < kMusicDecks; ++d) {
        if (!decks_[d].playing) continue;
        if (MusicHeld())
            backend_->Pause(d);
        else
            backend_->Resume(d);
    }
}

void AudioEngine::PauseMusic() {
    musicPaused_ = true;
    ApplyMusicPause();
}

void AudioEngine::ResumeMusic() {
    // Clears just the pause; music that is also switched off stays held, because MusicHeld
    // combines both.
    musicPaused_ = false;
    ApplyMusicPause();
}

void AudioEngine::SetMusicEnabled(bool enabled) {
    musicEnabled_ = enabled;
    ApplyMusicPause();
}

bool AudioEngine::IsMusicPlaying() const {
    return decks_[currentDeck_].playing && !MusicHeld();
}
bool AudioEngine::IsMusicPaused() const {
    return decks_[currentDeck_].playing && musicPaused_;
}

AudioClipPtr AudioEngine::MusicClip() const {
    return decks_[currentDeck_].playing ? decks_[currentDeck_].clip : nullptr;
}

double AudioEngine::MusicPosition() const {
    return decks_[currentDeck_].playing ? decks_[currentDeck_].position : 0.0;
}

void AudioEngine::SetMusicVolume(float volume) {
    musicVolume_.Set(Clamp01(volume));
    // Setting the volume directly cancels a running fade, and its callback is dropped without
    // being called.
    musicFadeDone_ = nullptr;
    PushGains();
}

void AudioEngine::FadeMusicVolume(float target, double seconds, std::function<void()> onDone) {
    musicVolume_.Start(Clamp01(target), seconds);
    musicFadeDone_ = std::move(onDone);
    // With no time to fade, the target already holds and Update would never report an arrival, so
    // the callback runs here, after the gains are sent. It is moved out first so that it can start
    // another fade.
    if (!musicVolume_.Active() && musicFadeDone_) {
        auto done = std::move(musicFadeDone_);
        musicFadeDone_ = nullptr;
        PushGains();
        done();
        return;
    }
    PushGains();
}

void AudioEngine::SetMasterVolume(float volume) {
    master_ = Clamp01(volume);
    PushGains();
}

void AudioEngine::SetMuted(bool muted) {
    muted_ = muted;
    PushGains();
}

float AudioEngine::EffectGain(int voice) const {
    const int index = voice - kMusicDecks;
    if (index < 0 || index >= static_cast<int>(effects_.size())) return 0.0f;
    const EffectVoice& v = effects_[static_cast<size_t>(index)];
    return v.sounding ? v.volume * OutputScale() : 0.0f;
}

float AudioEngine::MusicDeckGain(int deck) const {
    if (deck < 0 || deck >= kMusicDecks || !decks_[deck].playing) return 0.0f;
    // A deck halfway through its fade-in, with music volume 0.8 and master 0.5, gives 0.5 * 0.8 *
    // 0.5 = 0.2.
    return decks_[deck].gain.Value() * musicVolume_.Value() * OutputScale();
}

void AudioEngine::PushGains() {
    auto send = [this](int voice, float gain) {
        float& sent = sentGain_[static_cast<size_t>(voice)];
        // Exact comparison is enough: an unchanged state yields the same float again, and the
        // backend call is skipped.
        if (sent == gain) return;
        sent = gain;
        backend_->SetGain(voice, gain);
    };
    for (int d = 0; d < kMusicDecks; ++d)
        if (decks_[d].playing) send(d, MusicDeckGain(d));
    for (size_t i = 0; i < effects_.size(); ++i)
        if (effects_[i].sounding) send(EffectVoiceId(i), EffectGain(EffectVoiceId(i)));
}

void AudioEngine::Record(PlayRecord record) {
    // The listener runs before the record is stored, so Played() does not contain it yet at that
    // moment.
    if (listener_) listener_(record);
    played_.push_back(std::move(record));
    while (played_.size() > settings_.recordCapacity) played_.pop_front();
}

}  // namespace sh
