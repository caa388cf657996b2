/*
 * Runs the settings panel: the slide open and shut, the sound, music and haptics switches, and the
 * language choice. Start loads the saved state and sends it through UpdateButtons and
 * NewLanguageSelected, the same two methods that later user changes go through, so display,
 * services and saved values are set together. Buttons, knobs, dropdown and panel may be unset and
 * are tested before use. Animations are tagged with the panel or a knob as target, which lets
 * OnDestroy stop them before their captured pointers go stale.
 */
#include "game/services/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/services/AudioManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"

namespace sh::game {

// A manager set in `tweens` takes the place of the shared one; it must outlive the panel, because
// OnDestroy still uses it.
sh::TweenManager& SettingsPanel::Tweens() const {
    return tweens ? *tweens : sh::Tweens::Main();
}

void SettingsPanel::Start() {
    _canInteract = true;
    _isPanelOpen = false;
    // A missing key counts as on; a saved value other than 1 counts as off.
    _isSoundActive = SaveManager::LoadInt(KEY_SOUND, 1) == 1;
    _isMusicActive = SaveManager::LoadInt(KEY_MUSIC, 1) == 1;
    _isHapticActive = SaveManager::LoadInt(KEY_HAPTIC, 1) == 1;
    // Also saves the three values again, so the keys exist after the first start.
    UpdateButtons();

    if (_gdprButton && !AdsAnalyticsService::Instance().IsPrivacyProtectedRegion())
        _gdprButton->SetActive(false);

    LocalizationManager* localization = LocalizationManager::Instance;
    if (localization) localization->SetSettingsPanel(this);
    if (_languageDropdown) {
        // The option's position is what gets saved and passed to UpdateLanguage, so the options
        // must keep the order of FetchAvailableLanguages.
        _languageDropdown->options.clear();
        if (localization)
            for (const LanguageFiles& file : localization->FetchAvailableLanguages())
                _languageDropdown->options.emplace_back(LanguageCodeName(file.languageCode));
        // The listener holds a handle instead of `this`, so a change arriving after the panel is
        // gone does nothing.
        sh::Handle<SettingsPanel> self = handle<SettingsPanel>();
        languageListener_ = _languageDropdown->onValueChanged.AddListener([self](int index) {
            if (SettingsPanel* me = self.Get()) me->NewLanguageSelected(index);
        });
    }
    const int selected = SaveManager::LoadInt(KEY_SELECTED_LANGUAGE, 0);
    // Set silently, because the listener would otherwise apply the language a second time besides
    // the call below.
    if (_languageDropdown) _languageDropdown->SetValueWithoutNotify(selected);
    NewLanguageSelected(selected);
}

void SettingsPanel::OnDestroy() {
    sh::TweenManager& t = Tweens();
    // Stops the gear and slide animations, whose target is the panel; the knobs are targets of
    // their own and need the loop below.
    t.KillAll(this);
    for (sh::RectTransform* knob : {_soundToggleHandle, _musicToggleHandle, _hapticToggleHandle})
        if (knob) t.KillAll(knob);
    if (LocalizationManager* localization = LocalizationManager::Instance) {
        // Only forget the panel if it is this one (a new scene's panel may have registered).
        if (localization->settingsPanel() == this) localization->SetSettingsPanel(nullptr);
    }
}

void SettingsPanel::SetGearAngle(float degrees) {
    // Kept as a plain number so that the tween has a start angle to read, even without a button.
    gearAngle_ = degrees;
    if (_settingsButton) _settingsButton->transform()->SetLocalEulerAngles({0, 0, degrees});
}

void SettingsPanel::ToggleSettingsPanel() {
    // Taps are ignored while the panel is still sliding; the slide's OnComplete lifts the lock.
    if (!_canInteract) return;
    _canInteract = false;
    _isPanelOpen = !_isPanelOpen;
    const float angle = _isPanelOpen ? 180.0f : 0.0f;
    const float x = _isPanelOpen ? _panelEndPos : _panelStartPos;
    sh::TweenManager& t = Tweens();
    t.To([this] { return gearAngle_; }, [this](float a) { SetGearAngle(a); }, angle, _tweenDuration)
        .SetEase(sh::Ease::OutSine)
        .SetTarget(this);
    sh::Handle<SettingsPanel> self = handle<SettingsPanel>();
    // Without a panel there is no slide to complete, so the lock is lifted here; otherwise the
    // button would stay dead after one tap.
    if (!_panel) {
        _canInteract = true;
        return;
    }
    sh::RectTransform* panel = _panel;
    if (_isPanelOpen) {
        // Buttons wired after the panel share its parent; the opened panel lies over them and
        // the gear over the panel, so it can close it again.
        panel->transform()->SetAsLastSibling();
        // Sibling order counts only among children of one parent, so a gear placed elsewhere is
        // left where it is.
        if (_settingsButton && _settingsButton->transform()->parent() == panel->transform()->parent())
            _settingsButton->transform()->SetAsLastSibling();
    }
    t.To([panel] { return panel->anchoredPosition.x; }, [panel](float v) { panel->anchoredPosition.x = v; },
         x, _tweenDuration)
        .SetEase(sh::Ease::OutSine)
        .SetTarget(this)
        .OnComplete([self] {
            if (SettingsPanel* me = self.Get()) me->_canInteract = true;
        });
}

void SettingsPanel::ToggleSound() {
    // Only the flag changes here; UpdateButtons shows, applies and saves it. The other two toggles
    // work the same way.
    _isSoundActive = !_isSoundActive;
    UpdateButtons();
}

void SettingsPanel::ToggleMusic() {
    _isMusicActive = !_isMusicActive;
    UpdateButtons();
}

void SettingsPanel::ToggleHaptics() {
    _isHapticActive = !_isHapticActive;
    UpdateButtons();
}

void SettingsPanel::MoveKnob(sh::RectTransform* knob, bool on) {
    if (!knob) return;
    sh::TweenManager& t = Tweens();
    // A quick second tap turns the knob round instead of racing the first move.
    t.KillAll(knob);
    // Starts from the knob's present position, so a knob caught halfway turns back from there.
    // With the knob as target, stopping it leaves the other knobs moving.
    t.To([knob] { return knob->anchoredPosition.x; }, [knob](float v) { knob->anchoredPosition.x = v; },
         on ? _onPosition : _offPosition, _toggleTweenDuration)
        .SetTarget(knob);
}

// Applies all three settings whichever one changed, so calling it again with the same flags gives
// the same result. At Start the knobs slide from their layout position to the saved state.
void SettingsPanel::UpdateButtons() {
    if (_soundBg) _soundBg->color = _isSoundActive ? _activeColor : _inactiveColor;
    if (_musicBg) _musicBg->color = _isMusicActive ? _activeColor : _inactiveColor;
    if (_hapticBg) _hapticBg->color = _isHapticActive ? _activeColor : _inactiveColor;
    MoveKnob(_soundToggleHandle, _isSoundActive);
    MoveKnob(_musicToggleHandle, _isMusicActive);
    MoveKnob(_hapticToggleHandle, _isHapticActive);
    // Without an audio manager the choice is still saved below and takes effect when a later panel
    // starts with one.
    if (AudioManager* audio = AudioManager::instance) {
        audio->ToggleStatus(_isSoundActive);
        audio->ToggleMusicStatus(_isMusicActive);
    }
    sh::Haptics::SetEnabled(_isHapticActive);
    SaveManager::SaveInt(KEY_SOUND, _isSoundActive ? 1 : 0);
    SaveManager::SaveInt(KEY_MUSIC, _isMusicActive ? 1 : 0);
    SaveManager::SaveInt(KEY_HAPTIC, _isHapticActive ? 1 : 0);
}

void SettingsPanel::NewLanguageSelected(int languageIndex) {
    // Saved before it is applied, so the choice survives even when no localization manager exists
    // yet.
    SaveManager::SaveInt(KEY_SELECTED_LANGUAGE, languageIndex);
    if (LocalizationManager* localization = LocalizationManager::Instance)
        localization->UpdateLanguage(languageIndex);
    else
        sh::Log::Warning("SettingsPanel: no localization manager; language ", languageIndex,
                         " is only saved");
}

// Picks a language from code: the dropdown is moved silently, so NewLanguageSelected runs once
// instead of twice.
void SettingsPanel::SelectLanguage(int position) {
    if (_languageDropdown) _languageDropdown->SetValueWithoutNotify(position);
    NewLanguageSelected(position);
}

void SettingsPanel::ShowGDPR() {
    AdsAnalyticsService& service = AdsAnalyticsService::Instance();
    // Repeats the test that hides the button in Start, so a call from elsewhere does nothing
    // outside a protected region.
    if (service.IsPrivacyProtectedRegion()) service.OpenPrivacySettings();
}

void SettingsPanel::OpenChineseButtonLink() {
    if (_regionDocumentUrl.empty()) {
        sh::Log::Warning("SettingsPanel: the region document has no address");
        return;
    }
    sh::Platform::OpenURL(_regionDocumentUrl);
}

}  // namespace sh::game
