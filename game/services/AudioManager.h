#pragma once
// The game's sound: one clip per AudioType, a sound set per weapon level with its own
// replay delay, the background music (gameplay and boss tracks) and the sound and music
// switches. Lives for the whole run; a second copy created by a scene reload destroys
// itself.
//
// It plays through the engine's AudioEngine: the engine's music decks are the background
// music player and its effect voices are the pool of one-shot players, each kept 0.1 s
// past its clip's length. The manager drives the engine's clock from its own Update with
// game time.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Behaviour.h"

namespace sh {
class AudioEngine;
}

namespace sh::game {

enum class AudioType : int32_t {
    ItemCollect = 0,
    BonusItemCollect = 1,
    Coin = 2,
    Upgrade_Timer = 3,
    Upgrade_Power = 4,
    Upgrade_Size = 5,
    Powerup_Timer = 6,
    Powerup_Magnet = 7,
    Unlock = 8,
    Success = 9,
    SizeUp = 10,
};

// "ItemCollect" -> ItemCollect; false for an unknown name.
bool ParseAudioType(std::string_view name, AudioType& out);

struct AudioData {
    AudioType type = AudioType::ItemCollect;
    sh::AudioClipPtr clip;
};

struct AudioClipData {
    sh::AudioClipPtr clip;
    float volume = 1.0f;
};

struct WeaponAudioData {
    std::vector<AudioClipData> audioClipData;
    float playDelay = 0.0f;
    bool canPlay = true;
    float currentTime = 0.0f;
};

class AudioManager : public sh::Behaviour {
public:
    static AudioManager* instance;

    sh::AudioEngine* audioEngine = nullptr;
    sh::AudioClipPtr bgMusicGameplay;
    sh::AudioClipPtr bgMusicBoss;
    std::vector<AudioData> audioData;
    std::vector<WeaponAudioData> weaponAudioData;  // by weapon level - 1
    float itemCollectionDelay = 0.05f;             // not read
    float pitchResetDelay = 1.0f;
    bool canPlay = true;  // only reset
    float pitch = 1.0f;   // the pitch of every effect played
    // The player's saved sound and music switches ("SoundStatus", "MusicStatus"), read by the
    // boot scene before the first frame so a player who turned music off never hears it.
    void LoadSavedSwitches();
    bool _isSoundEnabled = true;
    bool _isMusicEnabled = true;
    std::map<AudioType, sh::AudioClipPtr> audioDict;

    AudioManager() = default;
    AudioManager(const AudioManager&) = delete;

    // Fills the clips, sound sets and tracks from `audioDir`/manifest.json. Bad entries are
    // logged and skipped; false when the manifest cannot be read at all.
    bool LoadContent(const std::string& audioDir);

    void PlayAudio(AudioType type, int weaponIndex = -1);
    void ChangeBgMusic(bool isBossActive, float delay);
    void ToggleStatus(bool status);
    void ToggleMusicStatus(bool status);

    // A clip of the sound catalogue by name ("wheel_tick"); null when it is not loaded.
    sh::AudioClipPtr Clip(std::string_view name) const { return library_.Get(name); }

    // The track the music player holds (playing or not).
    const sh::AudioClipPtr& currentMusicClip() const { return musicClip_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsInstance() const { return instance == this; }
    void BuildAudioDict();
    void PlayClip(const sh::AudioClipPtr& clip, float volume);
    void StartMusicIfIdle();

    sh::ClipLibrary library_;
    sh::AudioClipPtr musicClip_;
    bool musicChangeRunning_ = false;
    float musicFormerVolume_ = 1.0f;
};

}  // namespace sh::game
