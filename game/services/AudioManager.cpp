/*
 * Turns game events into calls on the audio engine: effects, track changes and the two switches
 * all end there. LoadContent fills the clip lists from a manifest, and BuildAudioDict turns the
 * effect list into the map PlayAudio reads. Update counts the weapon sets' replay delays and then
 * advances the engine by the same frame time. A music change is a chain of callbacks (wait, fade
 * down, swap, fade up) that shares musicClip_, musicFormerVolume_ and musicChangeRunning_ with the
 * music switch and with later changes.
 */
#include "game/services/AudioManager.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/services/SaveManager.h"
#include "game/services/SettingsPanel.h"

namespace sh::game {

AudioManager* AudioManager::instance = nullptr;

namespace {

// A name's position is its AudioType value, because ParseAudioType casts the index: "Coin" at
// position 2 becomes AudioType::Coin. Keep the order in step with the enum.
constexpr const char* kAudioTypeNames[] = {
    "ItemCollect",   "BonusItemCollect", "Coin",   "Upgrade_Timer", "Upgrade_Power", "Upgrade_Size",
    "Powerup_Timer", "Powerup_Magnet",   "Unlock", "Success",       "SizeUp"};
// Used for the fade down and again for the fade up, so a change takes about 0.6 s once its delay
// has passed.
constexpr float kMusicFadeSeconds = 0.3f;
constexpr float kMusicDipVolume = 0.001f;

// A missing key or a value of another type, such as the string "0.5", gives the fallback; asking
// the library to convert a string to a number would throw.
float ReadFloat(const nlohmann::json& object, const char* key, float fallback) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

}  // namespace

// Matches the exact spelling, case included. `out` is written only on success, so callers that
// pass an unset variable must check the result.
bool ParseAudioType(std::string_view name, AudioType& out) {
    for (int i = 0; i < static_cast<int>(std::size(kAudioTypeNames)); ++i) {
        if (name == kAudioTypeNames[i]) {
            out = static_cast<AudioType>(i);
            return true;
        }
    }
    return false;
}

void AudioManager::Awake() {
    if (!sh::ClaimPersistentInstance(instance, this)) return;
    BuildAudioDict();
}

// Only a stored 1 means on, and a switch that was never saved counts as on. This sets the flags
// alone; Start is what passes them to the engine, so call it before then.
void AudioManager::LoadSavedSwitches() {
    _isSoundEnabled = SaveManager::LoadInt(SettingsPanel::KEY_SOUND, 1) == 1;
    _isMusicEnabled = SaveManager::LoadInt(SettingsPanel::KEY_MUSIC, 1) == 1;
}

void AudioManager::Start() {
    if (!IsInstance() || !audioEngine) return;
    audioEngine->SetEffectsEnabled(_isSoundEnabled);
    // Falls back to the gameplay track only when no track has been chosen yet.
    if (!musicClip_) musicClip_ = bgMusicGameplay;
    if (!_isMusicEnabled)
        audioEngine->StopMusic();
    else
        StartMusicIfIdle();
}

void AudioManager::Update() {
    if (!IsInstance()) return;
    const float dt = time().deltaTime;
    // With a playDelay of 0.1 and frames of 0.04 s, the count goes 0.04, 0.08, 0.12 and the set is
    // ready on the third update. A delay of 0 still waits for the next update, so such a set plays
    // at most once between two updates.
    for (WeaponAudioData& set : weaponAudioData) {
        if (set.canPlay) continue;
        set.currentTime += dt;
        if (set.currentTime >= set.playDelay) {
            set.canPlay = true;
            set.currentTime = 0.0f;
        }
    }
    if (audioEngine) audioEngine->Update(dt);
}

void AudioManager::OnDestroy() {
    sh::ReleaseInstance(instance, this);
}

void AudioManager::BuildAudioDict() {
    audioDict.clear();
    for (const AudioData& entry : audioData) {
        // emplace leaves an existing entry alone, so the first clip listed for a type wins.
        if (!audioDict.emplace(entry.type, entry.clip).second)
            sh::Log::Warning("AudioManager: a second clip for sound type ", static_cast<int>(entry.type),
                             " is ignored");
    }
}

void AudioManager::PlayClip(const sh::AudioClipPtr& clip, float volume) {
    if (audioEngine && clip) audioEngine->PlayOneShot(clip, volume, pitch);
}

// An index of -1 plays the clip mapped to `type`. Another index plays a weapon set instead, and
// `type` then matters only for the pitch reset below.
void AudioManager::PlayAudio(AudioType type, int weaponIndex) {
    if (!_isSoundEnabled) return;
    if (weaponIndex == -1) {
        const auto it = audioDict.find(type);
        if (it != audioDict.end()) PlayClip(it->second, 1.0f);
    } else if (!weaponAudioData.empty()) {
        const int last = static_cast<int>(weaponAudioData.size()) - 1;
        // Out-of-range levels use the nearest set: with three sets, index 7 plays set 2 and index
        // -5 plays set 0.
        WeaponAudioData& set = weaponAudioData[static_cast<size_t>(std::clamp(weaponIndex, 0, last))];
        // A request made while the set is still waiting is dropped, not queued. When it is ready,
        // its layers are all started in the same call.
        if (set.canPlay) {
            set.canPlay = false;
            for (const AudioClipData& layer : set.audioClipData) PlayClip(layer.clip, layer.volume);
        }
    }
    // Each coin restarts the countdown, so the pitch returns to 1 only after pitchResetDelay
    // without another coin. This runs even if no clip is mapped to Coin, but not while sound is
    // off.
    if (type == AudioType::Coin) {
        CancelInvoke("ResetPitch");
        Invoke("ResetPitch", pitchResetDelay, [this] { pitch = 1.0f; });
    }
}

void AudioManager::StartMusicIfIdle() {
    // A track that is already playing is left alone, even if it is not musicClip_; replacing a
    // running track is the job of ChangeBgMusic.
    if (!audioEngine || audioEngine->IsMusicPlaying()) return;
    // A track paused by the switch picks up where it stopped.
    if (audioEngine->IsMusicPaused() && audioEngine->MusicClip() == musicClip_) {
        audioEngine->ResumeMusic();
        return;
    }
    if (musicClip_) audioEngine->PlayMusic(musicClip_);
}

void AudioManager::ChangeBgMusic(bool isBossActive, float delay) {
    // The callbacks run later, when this object may be gone, so they hold a handle and look the
    // manager up again at each stage.
    sh::Handle<AudioManager> self = handle<AudioManager>();
    Invoke("ChangeBgMusic", delay, [self, isBossActive] {
        AudioManager* me = self.Get();
        if (!me || !me->audioEngine) return;
        // A change that starts while another is still under way must not take the dipped
        // volume for the level to come back to.
        if (!me->musicChangeRunning_) me->musicFormerVolume_ = me->audioEngine->MusicVolume();
        // With the music at 0.8, a second change that begins during the dip keeps the stored 0.8
        // and does not read 0.001 as the level to restore.
        me->musicChangeRunning_ = true;
        me->audioEngine->FadeMusicVolume(kMusicDipVolume, kMusicFadeSeconds, [self, isBossActive] {
            AudioManager* m = self.Get();
            if (!m || !m->audioEngine) return;
            m->audioEngine->PauseMusic();
            // Recorded even when music is off, so that ToggleMusicStatus later starts the track
            // chosen here.
            m->musicClip_ = isBossActive ? m->bgMusicBoss : m->bgMusicGameplay;
            if (m->_isMusicEnabled && m->musicClip_)
                m->audioEngine->PlayMusic(m->musicClip_);
            else
                m->audioEngine->StopMusic();  // the new track starts when music is switched on
            // The level is restored with music off too; otherwise the next track to start would
            // play at the dipped volume.
            m->audioEngine->FadeMusicVolume(m->musicFormerVolume_, kMusicFadeSeconds, [self] {
                if (AudioManager* a = self.Get()) a->musicChangeRunning_ = false;
            });
        });
    });
}

void AudioManager::ToggleStatus(bool status) {
    _isSoundEnabled = status;
    if (audioEngine) audioEngine->SetEffectsEnabled(status);
}

// The flag is stored before the engine check, so a choice made without an engine still counts when
// Start runs. Off pauses the track instead of stopping it, which lets StartMusicIfIdle resume it.
void AudioManager::ToggleMusicStatus(bool status) {
    _isMusicEnabled = status;
    if (!audioEngine) return;
    if (!status) {
        audioEngine->PauseMusic();
        return;
    }
    if (!musicClip_) musicClip_ = bgMusicGameplay;
    StartMusicIfIdle();
}

// Reads the manifest twice: the library takes the clips from it first, then this method maps them
// to sounds by name. Each false return comes before the lists are cleared, so after a failure the
// earlier sounds, sets and tracks still stand.
bool AudioManager::LoadContent(const std::string& audioDir) {
    const std::string path = audioDir + "/manifest.json";
    if (!library_.LoadManifest(path)) return false;
    std::string text;
    if (!sh::ReadRegularFile(path, text)) return false;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;

    auto clipOf = [this](const nlohmann::json& name) -> sh::AudioClipPtr {
        if (!name.is_string()) return nullptr;
        return library_.Get(name.get<std::string>());
    };

    audioData.clear();
    if (const auto types = doc.find("audioTypes"); types != doc.end() && types->is_object()) {
        for (const auto& [name, clipName] : types->items()) {
            AudioType type;
            if (!ParseAudioType(name, type)) {
                sh::Log::Warning("AudioManager: unknown sound type \"", name, "\" in ", path);
                continue;
            }
            // A name that gives no clip adds no entry, so that type stays silent.
            if (sh::AudioClipPtr clip = clipOf(clipName)) audioData.push_back({type, clip});
        }
    }

    weaponAudioData.clear();
    if (const auto sets = doc.find("weaponSounds"); sets != doc.end() && sets->is_array()) {
        for (const auto& entry : *sets) {
            // An entry that is not an object still yields this default set: if the second of three
            // is bad, the third keeps index 2.
            WeaponAudioData set;
            if (entry.is_object()) {
                set.playDelay = ReadFloat(entry, "playDelay", 0.0f);
                if (set.playDelay < 0.0f) {
                    sh::Log::Warning("AudioManager: negative playDelay in ", path, "; using 0");
                    set.playDelay = 0.0f;
                }
                if (const auto layers = entry.find("clips"); layers != entry.end() && layers->is_array()) {
                    for (const auto& layer : *layers) {
                        if (!layer.is_object()) continue;
                        // The key is tested first because operator[] on a const JSON object
                        // requires it to exist.
                        sh::AudioClipPtr clip = layer.contains("clip") ? clipOf(layer["clip"]) : nullptr;
                        if (clip) set.audioClipData.push_back({clip, ReadFloat(layer, "volume", 1.0f)});
                    }
                }
            }
            // Kept even when empty, so the sets stay indexed by weapon level.
            weaponAudioData.push_back(std::move(set));
        }
    }

    if (const auto music = doc.find("music"); music != doc.end() && music->is_object()) {
        // An absent key keeps the present track, while a key whose clip cannot be found sets it to
        // null.
        if (music->contains("gameplay")) bgMusicGameplay = clipOf((*music)["gameplay"]);
        if (music->contains("boss")) bgMusicBoss = clipOf((*music)["boss"]);
    }
    // Has to follow the filling of audioData; until then PlayAudio would still find the old clips
    // in the map.
    BuildAudioDict();
    return true;
}

}  // namespace sh::game
