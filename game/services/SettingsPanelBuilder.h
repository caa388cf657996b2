#pragma once
// Builds the settings panel's object tree under a canvas and wires it:
//
//   <canvas>/SettingsPanel                 the sliding panel (SettingsPanel component)
//            SettingsPanel/Title
//            SettingsPanel/SoundLabel, SoundToggle (SoundToggle/Knob)
//            SettingsPanel/MusicLabel, MusicToggle (MusicToggle/Knob)
//            SettingsPanel/VibrationLabel, VibrationToggle (VibrationToggle/Knob)
//            SettingsPanel/LanguageLabel, LanguageDropdown (AutoscrollDropdown on it)
//            SettingsPanel/PrivacyButton   shown only where privacy law applies
//            SettingsPanel/DocumentLink    the region's web document
//   <canvas>/SettingsButton                the gear
//
// Every text goes through a localized component, so the panel follows the language. The
// panel reads its saved state at its Start (the frame after building).

#include <string>

#include "engine/math/Math.h"

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class SettingsPanel;

struct SettingsPanelStyle {
    sh::Color panelFace{0.40f, 0.47f, 0.98f, 1};
    sh::Color panelLip{0.26f, 0.30f, 0.76f, 1};
    sh::Color gearBase{1.0f, 0.62f, 0.20f, 1};
    sh::Color gearLip{0.82f, 0.42f, 0.10f, 1};
    sh::Color gear{1, 1, 1, 1};
    sh::Color switchOn{0.30f, 0.82f, 0.42f, 1};
    sh::Color switchOff{0.62f, 0.64f, 0.72f, 1};
    sh::Color knob{1, 1, 1, 1};
    sh::Color text{1, 1, 1, 1};
    sh::Color listFace{1, 1, 1, 1};
    sh::Color listText{0.16f, 0.17f, 0.30f, 1};
    sh::Color listHighlight{0.80f, 0.86f, 1.0f, 1};
    sh::Color privacyFace{0.22f, 0.78f, 0.86f, 1};
    sh::Color privacyLip{0.12f, 0.56f, 0.64f, 1};
    sh::Color link{0.86f, 0.92f, 1.0f, 1};

    float panelWidth = 820;
    float panelHeight = 1240;
    // Anchored X of the panel's left edge when closed (off the left of the screen) and open.
    float panelClosedX = -900;
    float panelOpenX = 40;
    float knobTravel = 44;  // the knob's X from the switch centre, + on, - off
    float panelTweenSeconds = 0.35f;
    float knobTweenSeconds = 0.15f;
    // The region's document; a setting of the build.
    std::string regionDocumentUrl = "https://sinkhole.example/legal/region";
};

// The panel component (on <canvas>/SettingsPanel).
SettingsPanel* BuildSettingsPanel(sh::World& world, sh::Transform* canvasRoot,
                                  const SettingsPanelStyle& style = {});

}  // namespace sh::game
