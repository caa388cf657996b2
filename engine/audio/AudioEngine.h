#pragma once
// The audio engine: pooled one-shot effect voices with volume and pitch, a music player
// with two decks (for cross-fades), fades, master volume, mute and the effect/music
// switches. It runs on the caller's clock: Update(dt) with game time drives fades and
// voice lifetimes, so headless runs are deterministic and identical with or without a
// device. Everything started is recorded.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Fade.h"
#include "engine/audio/PlayRecord.h"

namespace sh {

struct AudioDeviceSettings;

struct AudioEngineSettings {
    int initialEffectVoices = 8;
    int maxEffectVoices = 32;        // past this the oldest effect is cut
    double voiceReleaseDelay = 0.1;  // a voice stays taken this long after its clip ends
    size_t recordCapacity = 4096;    // oldest records are dropped past this
};

class AudioEngine {
public:
    static constexpr int kMusicDecks = 2;

    explicit AudioEngine(std::unique_ptr<AudioBackend> backend, AudioEngineSettings settings = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The device when `wantDevice` and one opens; otherwise silent, with the same behaviour.
    static std::unique_ptr<AudioEngine> Create(bool wantDevice, AudioEngineSettings settings = {});
    static std::unique_ptr<AudioEngine> Create(bool wantDevice, const AudioDeviceSettings& device,
                                               AudioEngineSettings settings = {});

    AudioBackend& Backend() { return *backend_; }
    void Update(double dt);
    double Time() const { return time_; }

    // Effects. Returns the voice, or -1 when nothing plays (no clip, effects off).
    int PlayOneShot(const AudioClipPtr& clip, float volume = 1.0f, float pitch = 1.0f);
    int ActiveEffects() const;
    void StopEffects();

    // Music. Starting replaces what plays; a cross-fade brings the new clip in on the other
    // deck while the old one fades out. Stop, pause and resume act on both decks.
    void PlayMusic(const AudioClipPtr& clip, bool loop = true, double fadeInSeconds = 0.0);
    void CrossFadeMusic(const AudioClipPtr& clip, double seconds, bool loop = true);
    void StopMusic(double fadeOutSeconds = 0.0);
    void PauseMusic();
    void ResumeMusic();
    bool IsMusicPlaying() const;  // started, not paused, not held by the switch
    bool IsMusicPaused() const;
    AudioClipPtr MusicClip() const;  // the deck that is (or is becoming) the current one
    double MusicPosition() const;    // seconds into the current clip

    // The music player's own volume, with an optional fade and a call when it arrives.
    void SetMusicVolume(float volume);
    float MusicVolume() const { return musicVolume_.Value(); }
    void FadeMusicVolume(float target, double seconds, std::function<void()> onDone = {});
    bool IsMusicVolumeFading() const { return musicVolume_.Active(); }

    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }
    void SetMuted(bool muted);
    bool IsMuted() const { return muted_; }
    // Effects off: new effects are refused. Music off: the music holds where it is and
    // carries on when switched back on.
    void SetEffectsEnabled(bool enabled) { effectsEnabled_ = enabled; }
    bool EffectsEnabled() const { return effectsEnabled_; }
    void SetMusicEnabled(bool enabled);
    bool MusicEnabled() const { return musicEnabled_; }

    // Gain a voice is sent at now (0..1), for meters and tests.
    float EffectGain(int voice) const;
    float MusicDeckGain(int deck) const;

    const std::deque<PlayRecord>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    void SetPlayListener(std::function<void(const PlayRecord&)> listener) { listener_ = std::move(listener); }

private:
    struct EffectVoice {
        AudioClipPtr clip;
        float volume = 1.0f;
        double startedAt = 0.0;
        double soundEndsAt = 0.0;
        double freeAt = 0.0;
        bool sounding = false;
        bool taken = false;
    };
    struct MusicDeck {
        AudioClipPtr clip;
        bool loop = true;
        bool playing = false;
        double position = 0.0;
        Fade gain{1.0f};
        bool stopWhenSilent = false;
    };

    int EffectVoiceId(size_t index) const { return kMusicDecks + static_cast<int>(index); }
    int TakeEffectVoice();
    void StartDeck(int deck, const AudioClipPtr& clip, bool loop, float startGain);
    void StopDeck(int deck);
    void ApplyMusicPause();
    void PushGains();
    float OutputScale() const { return muted_ ? 0.0f : master_; }
    bool MusicHeld() const { return musicPaused_ || !musicEnabled_; }
    void Record(PlayRecord record);

    std::unique_ptr<AudioBackend> backend_;
    AudioEngineSettings settings_;
    double time_ = 0.0;
    std::vector<EffectVoice> effects_;
    MusicDeck decks_[kMusicDecks];
    int currentDeck_ = 0;
    bool musicPaused_ = false;
    Fade musicVolume_{1.0f};
    std::function<void()> musicFadeDone_;
    float master_ = 1.0f;
    bool muted_ = false;
    bool effectsEnabled_ = true;
    bool musicEnabled_ = true;
    std::vector<float> sentGain_;
    std::deque<PlayRecord> played_;
    std::function<void(const PlayRecord&)> listener_;
};

}  // namespace sh
