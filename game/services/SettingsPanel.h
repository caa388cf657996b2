#pragma once
// The settings panel of the start screen: it slides in from the side when the gear is
// pressed and holds the sound, music and vibration switches, the language list, the privacy
// button (where privacy law applies) and the region's document link. The switches are saved
// at once and applied to the audio and the haptics; the language choice goes to the
// localization manager.
//
// Screen elements and numbers are wired by the scene (BuildSettingsPanel does it all).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class GameObject;
class RectTransform;
class Image;
class Dropdown;
class TweenManager;
}  // namespace sh

namespace sh::game {

class SettingsPanel : public sh::Behaviour {
public:
    static constexpr const char* KEY_SOUND = "SoundStatus";
    static constexpr const char* KEY_MUSIC = "MusicStatus";
    static constexpr const char* KEY_HAPTIC = "HapticStatus";
    static constexpr const char* KEY_SELECTED_LANGUAGE = "SelectedLanguage";

    sh::GameObject* _gdprButton = nullptr;
    sh::RectTransform* _soundToggleHandle = nullptr;
    sh::RectTransform* _musicToggleHandle = nullptr;
    sh::RectTransform* _hapticToggleHandle = nullptr;
    float _onPosition = 40;
    float _offPosition = -40;
    float _toggleTweenDuration = 0.15f;
    sh::RectTransform* _settingsButton = nullptr;
    sh::RectTransform* _panel = nullptr;
    float _panelStartPos = -900;
    float _panelEndPos = 40;
    sh::Color _activeColor{0.30f, 0.82f, 0.42f, 1};
    sh::Color _inactiveColor{0.62f, 0.64f, 0.72f, 1};
    float _tweenDuration = 0.35f;
    sh::Image* _soundBg = nullptr;
    sh::Image* _musicBg = nullptr;
    sh::Image* _hapticBg = nullptr;
    bool _isSoundActive = true;
    bool _isMusicActive = true;
    bool _isHapticActive = true;
    sh::Dropdown* _languageDropdown = nullptr;
    // The web document the region's document button opens.
    std::string _regionDocumentUrl;
    // Tweens run here; the game's main manager when null.
    sh::TweenManager* tweens = nullptr;
    bool _canInteract = true;
    bool _isPanelOpen = false;

    SettingsPanel() = default;
    SettingsPanel(const SettingsPanel&) = delete;

    void ToggleSettingsPanel();
    void ToggleSound();
    void ToggleMusic();
    void ToggleHaptics();
    void NewLanguageSelected(int languageIndex);
    void ShowGDPR();
    void OpenChineseButtonLink();
    void UpdateButtons();
    // Puts the list on `position` and selects that language (the localization manager asks
    // for 0 when a stored choice is out of range).
    void SelectLanguage(int position);

    void Start() override;
    void OnDestroy() override;

private:
    sh::TweenManager& Tweens() const;
    void MoveKnob(sh::RectTransform* knob, bool on);
    void SetGearAngle(float degrees);

    float gearAngle_ = 0;
    int languageListener_ = 0;
};

}  // namespace sh::game
